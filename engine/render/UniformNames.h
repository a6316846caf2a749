// Names under which the shaders declare the fixed-function uniforms and the
// vertex attributes, and their numbers in the state table.
#pragma once

namespace OpenGLES {
namespace OpenGLES2 {

enum {
    kUniformCount = 154,    // numbers 0 to 153
    kSwitchCount = 31,      // numbers 0 to 30: switches (bool)
    kFirstMode = 31,        // numbers 31 to 82: modes (int)
    kModeCount = 52,
    kFirstValue = 83,       // numbers 83 to 153: plain values
    kAttributeCount = 7,    // ids 0 to 6
    kStateKeyWords = 53,
    kTextureUnits = 3,
    kLights = 3,
    kClipPlanes = 6,
};

// Program uniform name of uniform number n, or null when it has none
// (the combiner modes 46 to 81) or n is out of range.
const char* UniformProgramName(int n);
// Uniform number of a program uniform name (exact match), or -1.
int FindUniformNumber(const char* name);
// Program attribute name of attribute id 0 to 6, or null.
const char* AttributeProgramName(int id);
// Attribute id of a program attribute name, or -1.
int FindAttributeId(const char* name);

}  // namespace OpenGLES2
}  // namespace OpenGLES
