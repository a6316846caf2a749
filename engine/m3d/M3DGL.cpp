/*
 * Holds the current GL backend, picking the default on first use or when null is installed.
 */
#include "engine/m3d/M3DGL.h"

namespace m3dgl {

Backend* DefaultBackend();

namespace {
Backend* s_current = nullptr;
}

Backend* Get() {
    if (!s_current) s_current = DefaultBackend();
    return s_current;
}

Backend* Set(Backend* b) {
    Backend* old = Get();
    s_current = b ? b : DefaultBackend();
    return old;
}

}  // namespace m3dgl
