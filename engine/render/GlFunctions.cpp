#include "engine/render/GlFunctions.h"

namespace OpenGLES {
namespace OpenGLES2 {

#define TOLVANE_GL_ADDRESS(ret, name, params, args) &::gl##name,

GlFunctions GlFunctions::Platform()
{
    GlFunctions f = {TOLVANE_GL_FUNCTIONS(TOLVANE_GL_ADDRESS)};
    return f;
}

// Constant-initialised, so it is usable from any static initialiser.
GlFunctions g_glFunctions = {TOLVANE_GL_FUNCTIONS(TOLVANE_GL_ADDRESS)};

#undef TOLVANE_GL_ADDRESS

}  // namespace OpenGLES2
}  // namespace OpenGLES
