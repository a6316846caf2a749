/*
 * Defines the shared GL layer pointer, null until something assigns it.
 */
#include "engine/render/OpenGLESContext.h"

OpenGLES::OpenGLESContext* g_pGL = nullptr;
