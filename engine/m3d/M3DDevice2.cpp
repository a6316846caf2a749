/*
 * Turns Direct3D-style state, matrix and drawing requests into fixed-function GL calls, issued
 * through gl(), and works out where points fall on the screen. Geometry takes two steps:
 * BuildPrimitive copies vertices into a display list and writes 16-bit line or triangle indices,
 * and DrawDisplayList binds those arrays through SetGLPointer and draws them; BatchPrimitive can
 * merge lists in between. World and texture matrices go to GL as well as to m_transforms, while
 * the view matrix is only kept for the visibility test. The translate, scale, rotate and multiply
 * helpers leave one entry on the GL modelview stack, which the caller balances with PopMatrix.
 */
#include "engine/m3d/M3DDevice2.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"

using namespace m3dgl;

int g_nCurrentLODLevel = 2;

namespace {
// The cast makes this negative, so it cannot be confused with the 0 returned on success.
const int kFail = (int)0x80004005;
const int kMaxListVertices = 65536;
}  // namespace

CM3DXDisplayList::CM3DXDisplayList()
    : m_pIndices(nullptr), m_pVertices(nullptr), m_nVertexCount(0), m_nIndexCount(0),
      m_nPrimitiveCount(0), m_nGLMode(TRIANGLES), m_nVertexFormat(0) {}

CM3DXDisplayList::~CM3DXDisplayList() { Clear(); }

// The zero format matches no known vertex layout, so GetVertexSize gives 0 for a cleared list and
// BatchPrimitive refuses it as input.
void CM3DXDisplayList::Clear() {
    delete[] m_pIndices;
    delete[] m_pVertices;
    m_pIndices = nullptr;
    m_pVertices = nullptr;
    m_nVertexCount = m_nIndexCount = m_nPrimitiveCount = 0;
    m_nGLMode = TRIANGLES;
    m_nVertexFormat = 0;
}

CM3DDevice2::CM3DDevice2(CGame* game)
    : m_pGame(game), m_nViewportWidth(854), m_nViewportHeight(480) {
    // Only the stored copies are zeroed; no GL call is made here, so they say nothing about GL
    // until SetRenderState runs.
    for (unsigned long& s : m_renderStates) s = 0;
}

CM3DDevice2::~CM3DDevice2() {}

// The push helpers change the GL stack without updating m_transforms, so GetTransform returns the
// matrix last set here and not the current GL product.
void CM3DDevice2::SetTransform(M3DTRANSFORMSTATETYPE state, M3DXMatrix* m) {
    // The unsigned cast turns a negative state into a huge number, so one comparison guards both
    // ends of the three-entry array.
    if ((unsigned)state > 2 || !m) return;
    m_transforms[state] = *m;
    if (state == M3DTS_WORLD) {
        gl().MatrixMode(MODELVIEW);
        gl().LoadMatrixf(m->m);
    } else if (state == M3DTS_TEXTURE) {
        // The matrix mode stays on TEXTURE after this, which is why the push and pop helpers
        // select MODELVIEW themselves.
        gl().MatrixMode(TEXTURE);
        gl().LoadMatrixf(m->m);
    }
}

void CM3DDevice2::GetTransform(M3DTRANSFORMSTATETYPE state, M3DXMatrix* m) {
    if ((unsigned)state > 2 || !m) return;
    *m = m_transforms[state];
}

// GL multiplies m onto the right of the saved matrix, so m acts in the space of the current one
// and nested pushes form a parent-child chain.
void CM3DDevice2::PushAndMultWorldMatrix(M3DXMatrix* m) {
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().MultMatrixf(m->m);
}

void CM3DDevice2::PushAndTranslate(const M3DXVector3f* v) {
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().Translatef(v->x, v->y, v->z);
}

void CM3DDevice2::PushAndTranslate(const M3DXVector3* v) {
    // Integer vectors are fixed point with 4096 as one unit, so a component of 6144 translates by
    // 1.5.
    const float k = 1.0f / 4096.0f;
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().Translatef((float)v->x * k, (float)v->y * k, (float)v->z * k);
}

void CM3DDevice2::PushAndScale(const M3DXVector3f* v) {
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().Scalef(v->x, v->y, v->z);
}

// GL expects degrees: 0.25 turns becomes 90. The same conversion serves the Y and Z versions.
void CM3DDevice2::PushAndRotateX(float turns) {
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().Rotatef(turns * 360.0f, 1.0f, 0.0f, 0.0f);
}

void CM3DDevice2::PushAndRotateY(float turns) {
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().Rotatef(turns * 360.0f, 0.0f, 1.0f, 0.0f);
}

void CM3DDevice2::PushAndRotateZ(float turns) {
    gl().MatrixMode(MODELVIEW);
    gl().PushMatrix();
    gl().Rotatef(turns * 360.0f, 0.0f, 0.0f, 1.0f);
}

// n must match the pushes still open, since GL raises a stack underflow error beyond that. Zero or
// a negative n pops nothing.
void CM3DDevice2::PopMatrix(int n) {
    for (int i = 0; i < n; ++i) {
        gl().MatrixMode(MODELVIEW);
        gl().PopMatrix();
    }
}

M3DXMatrix* CM3DDevice2::PushAndGetWorldMatrix() { return nullptr; }

// The stage number is ignored and the texture goes to whichever unit is active. Blending follows
// the texture's alpha on each call, so a blend setting made beforehand is overwritten.
void CM3DDevice2::SetTexture(unsigned long, CM3DTexture2* tex) {
    if (!tex) {
        gl().Disable(BLEND);
        gl().BindTexture(TEXTURE_2D, 0);
        return;
    }
    if (tex->HasAlpha()) {
        gl().Enable(BLEND);
        gl().BlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
    } else {
        gl().Disable(BLEND);
    }
    gl().BindTexture(TEXTURE_2D, tex->GetGLName());
}

void CM3DDevice2::SetRenderState(M3DRENDERSTATETYPE state, unsigned long value) {
    if ((unsigned)state >= M3DRS_COUNT) return;
    // Stored before the GL mapping, so a value without a mapping, such as cull mode 3, is still
    // returned by GetRenderState while GL keeps its former setting.
    m_renderStates[state] = value;
    if (state == M3DRS_DEPTHTEST) {
        if (value == 1) gl().Enable(DEPTH_TEST);
        else if (value == 0) gl().Disable(DEPTH_TEST);
    } else if (state == M3DRS_CULLMODE) {
        if (value == 0) {
            gl().Disable(CULL_FACE);
        } else if (value == 1) {
            gl().Enable(CULL_FACE);
            // The value names the faces that are discarded: 1 drops front faces, 2 drops back
            // faces.
            gl().CullFace(FRONT);
        } else if (value == 2) {
            gl().Enable(CULL_FACE);
            gl().CullFace(BACK);
        }
    }
}

unsigned long CM3DDevice2::GetRenderState(M3DRENDERSTATETYPE state) {
    if ((unsigned)state >= M3DRS_COUNT) return 0;
    return m_renderStates[state];
}

// Sizes add up from 12 bytes of position, 12 of normal, 4 of packed colour and 8 of texture
// coordinates; M3DFVF_XYZNT is 12 + 12 + 8 = 32. A result of 0 marks an unknown format, which
// BuildPrimitive relies on to reject it.
int CM3DDevice2::GetVertexSize(unsigned long format) {
    switch (format) {
    case M3DFVF_XYZ: return 12;
    case M3DFVF_XYZN: return 24;
    case M3DFVF_XYZD: return 16;
    case M3DFVF_XYZT: return 20;
    case M3DFVF_XYZNT: return 32;
    case M3DFVF_XYZDT: return 24;
    default: return 0;
    }
}

// GL keeps these addresses and reads client memory at draw time, so the vertices must stay alive
// and in place until the draw call is done. Arrays a format lacks are switched off, otherwise GL
// would go on reading pointers left by the previous draw.
int CM3DDevice2::SetGLPointer(unsigned long format, void* vertices) {
    const int stride = GetVertexSize(format);
    unsigned char* v = (unsigned char*)vertices;
    // Outside level 2, normals and the colours of M3DFVF_XYZD are left unbound. The stride still
    // covers them, so positions are read correctly.
    const bool lit = g_nCurrentLODLevel == 2;
    gl().EnableClientState(VERTEX_ARRAY);
    gl().VertexPointer(3, FLOAT, stride, v);
    bool normal = false, colour = false, tex = false;
    int texOffset = 0;
    switch (format) {
    case M3DFVF_XYZ:
        break;
    case M3DFVF_XYZN:
        normal = lit;
        break;
    case M3DFVF_XYZD:
        colour = lit;
        break;
    case M3DFVF_XYZT:
        tex = true;
        texOffset = 12;
        break;
    case M3DFVF_XYZNT:
        normal = lit;
        tex = true;
        texOffset = 24;
        break;
    case M3DFVF_XYZDT:
        // Unlike M3DFVF_XYZD, this format keeps its vertex colours at every detail level.
        colour = true;
        tex = true;
        texOffset = 16;
        break;
    default:
        return kFail;
    }
    if (normal) {
        gl().EnableClientState(NORMAL_ARRAY);
        // Normals and colours both start right after the 12-byte position, and no format has both.
        // The null test avoids arithmetic on a null base.
        gl().NormalPointer(FLOAT, stride, v ? v + 12 : nullptr);
    } else {
        gl().DisableClientState(NORMAL_ARRAY);
    }
    if (colour) {
        gl().EnableClientState(COLOR_ARRAY);
        gl().ColorPointer(4, UNSIGNED_BYTE, stride, v ? v + 12 : nullptr);
    } else {
        gl().DisableClientState(COLOR_ARRAY);
    }
    if (tex) {
        gl().EnableClientState(TEXTURE_COORD_ARRAY);
        gl().TexCoordPointer(2, FLOAT, stride, v ? v + texOffset : nullptr);
    } else {
        gl().DisableClientState(TEXTURE_COORD_ARRAY);
    }
    return 0;
}

// vertices must not point into the list's own storage, because that is freed before the copy is
// made. Strips are expanded into separate lines or triangles, which lets BatchPrimitive join lists
// without linking one strip to the next. Triangle fans are refused.
int CM3DDevice2::BuildPrimitive(CM3DXDisplayList* list, M3DPRIMITIVETYPE type, int, int n,
                                unsigned long format, void* vertices) {
    if (!list) return kFail;
    list->m_nPrimitiveCount = n;
    list->m_nVertexFormat = format;
    // Checked before the counts are derived from it (6 n must not overflow).
    if (n < 1 || n > kMaxListVertices) return kFail;
    int vcount = 0, icount = 0;
    switch (type) {
    case M3DPT_LINELIST: vcount = 2 * n; icount = 2 * n; break;
    case M3DPT_LINESTRIP: vcount = n + 1; icount = 2 * n; break;
    case M3DPT_TRIANGLELIST: vcount = 3 * n; icount = 3 * n; break;
    case M3DPT_TRIANGLESTRIP: vcount = n + 2; icount = 3 * n; break;
    // The vertex limit allows 16,384 separate quads here, as 4 x 16,384 = 65,536.
    case M3DPT_QUADLIST: vcount = 4 * n; icount = 6 * n; break;
    case M3DPT_QUADSTRIP: vcount = 2 * n + 2; icount = 6 * n; break;
    default: return kFail;
    }
    // 16-bit indices address at most 65,536 vertices.
    if (vcount > kMaxListVertices) return kFail;
    const int vsize = GetVertexSize(format);
    if (vsize == 0 || !vertices) return kFail;
    // A list being rebuilt gives up what it held.
    delete[] list->m_pIndices;
    delete[] list->m_pVertices;
    // Cleared before allocating, so that a failed allocation leaves no dangling pointers for Clear
    // to free again or DrawDisplayList to read.
    list->m_pIndices = nullptr;
    list->m_pVertices = nullptr;
    if (type == M3DPT_LINELIST || type == M3DPT_LINESTRIP) list->m_nGLMode = LINES;
    // Each quad is drawn as two triangles, and the stored count is in triangles.
    if (type == M3DPT_QUADLIST || type == M3DPT_QUADSTRIP) list->m_nPrimitiveCount = 2 * n;

    uint16_t* idx = new (std::nothrow) uint16_t[icount];
    unsigned char* verts = new (std::nothrow) unsigned char[(size_t)vcount * vsize];
    if (!idx || !verts) {
        delete[] idx;
        delete[] verts;
        return kFail;
    }
    int k = 0;
    switch (type) {
    case M3DPT_LINELIST:
    case M3DPT_TRIANGLELIST:
        for (int i = 0; i < icount; ++i) idx[k++] = (uint16_t)i;
        break;
    case M3DPT_LINESTRIP:
        for (int s = 0; s < n; ++s) {
            idx[k++] = (uint16_t)s;
            idx[k++] = (uint16_t)(s + 1);
        }
        break;
    case M3DPT_TRIANGLESTRIP:
        for (int t = 0; t < n; ++t) {
            idx[k++] = (uint16_t)t;
            // Odd triangles swap their last two corners to keep the winding of a strip constant,
            // which face culling depends on. Three triangles give 0,1,2 then 1,3,2 then 2,3,4.
            if (t % 2 == 0) {
                idx[k++] = (uint16_t)(t + 1);
                idx[k++] = (uint16_t)(t + 2);
            } else {
                idx[k++] = (uint16_t)(t + 2);
                idx[k++] = (uint16_t)(t + 1);
            }
        }
        break;
    case M3DPT_QUADLIST:
        for (int q = 0; q < n; ++q) {
            int a = 4 * q;
            // Both halves share the diagonal from a to a + 2: quad 1 starts at 4 and yields 4,5,6
            // and 4,6,7.
            uint16_t t[6] = {(uint16_t)a, (uint16_t)(a + 1), (uint16_t)(a + 2),
                             (uint16_t)a, (uint16_t)(a + 2), (uint16_t)(a + 3)};
            for (uint16_t i : t) idx[k++] = i;
        }
        break;
    case M3DPT_QUADSTRIP:
        for (int q = 0; q < n; ++q) {
            int a = 2 * q;
            // Strip vertices come in pairs, so the far edge is walked in reverse to keep the
            // winding: quad 1 yields 2,3,5 and 2,5,4.
            uint16_t t[6] = {(uint16_t)a, (uint16_t)(a + 1), (uint16_t)(a + 3),
                             (uint16_t)a, (uint16_t)(a + 3), (uint16_t)(a + 2)};
            for (uint16_t i : t) idx[k++] = i;
        }
        break;
    default:
        break;
    }
    std::memcpy(verts, vertices, (size_t)vcount * vsize);
    list->m_pIndices = idx;
    list->m_pVertices = verts;
    list->m_nIndexCount = icount;
    list->m_nVertexCount = vcount;
    return 0;
}

// The checks all run before out is touched, so rejected input leaves its old contents intact. out
// must not be one of the source lists, since clearing it frees arrays that the merge still has to
// read.
int CM3DDevice2::BatchPrimitive(CM3DXDisplayList* lists, int count, CM3DXDisplayList* out) {
    if (!lists || !out || count < 1) return kFail;
    // Only position-only lists of one GL mode can be merged, and the merged
    // list must stay addressable with 16-bit indices.
    long long vtotal = 0, itotal = 0, ptotal = 0;
    for (int i = 0; i < count; ++i) {
        const CM3DXDisplayList& l = lists[i];
        // An empty list is tested too: one fresh from Clear has format 0 and makes the whole batch
        // fail.
        if (l.m_nGLMode != lists[0].m_nGLMode || l.m_nVertexFormat != M3DFVF_XYZ) return kFail;
        if (l.m_nVertexCount < 0 || l.m_nIndexCount < 0) return kFail;
        if ((l.m_nVertexCount > 0 && !l.m_pVertices) || (l.m_nIndexCount > 0 && !l.m_pIndices)) return kFail;
        vtotal += l.m_nVertexCount;
        itotal += l.m_nIndexCount;
        ptotal += l.m_nPrimitiveCount;
    }
    if (vtotal > kMaxListVertices || itotal > 0x7FFFFFFF || ptotal > 0x7FFFFFFF) return kFail;
    out->Clear();
    out->m_nVertexFormat = lists[0].m_nVertexFormat;
    out->m_nGLMode = lists[0].m_nGLMode;
    out->m_nVertexCount = (int)vtotal;
    out->m_nIndexCount = (int)itotal;
    out->m_nPrimitiveCount = (int)ptotal;

    // The spare element keeps both allocations non-empty even if the sources hold no vertices or
    // indices. 12 is the vertex size of M3DFVF_XYZ.
    unsigned char* verts = new (std::nothrow) unsigned char[(size_t)out->m_nVertexCount * 12 + 1];
    uint16_t* idx = new (std::nothrow) uint16_t[(size_t)out->m_nIndexCount + 1];
    if (!verts || !idx) {
        delete[] verts;
        delete[] idx;
        return kFail;
    }
    std::memset(verts, 0, (size_t)out->m_nVertexCount * 12 + 1);
    int base = 0, k = 0;
    for (int i = 0; i < count; ++i) {
        const CM3DXDisplayList& l = lists[i];
        if (l.m_nVertexCount > 0) std::memcpy(verts + (size_t)base * 12, l.m_pVertices, (size_t)l.m_nVertexCount * 12);
        // Indices shift by the vertices already copied: after a first list of 3 vertices, index 2
        // of the second becomes 5.
        for (int j = 0; j < l.m_nIndexCount; ++j) idx[k++] = (uint16_t)(l.m_pIndices[j] + base);
        base += l.m_nVertexCount;
    }
    out->m_pVertices = verts;
    out->m_pIndices = idx;
    return 0;
}

// Returns 0 whether or not anything was drawn; a list without arrays is skipped.
int CM3DDevice2::DrawDisplayList(CM3DXDisplayList* list, int) {
    if (!list || !list->m_pVertices || !list->m_pIndices) return 0;
    SetGLPointer(list->m_nVertexFormat, list->m_pVertices);
    gl().DrawElements((unsigned)list->m_nGLMode, list->m_nIndexCount, UNSIGNED_SHORT, list->m_pIndices);
    return 0;
}

int CM3DDevice2::DrawPrimitive(M3DPRIMITIVETYPE, int, int, unsigned long, void*, int) { return kFail; }

namespace {
// Screen position from a view-space point and the side flags.
void ProjectToScreen(const M3DXVector3& v, int viewW, int viewH, M3DXVector3* screen, unsigned long* flags) {
    // Callers pass only negative z, so the division is defined and positive x lands right of
    // centre. Coordinates are relative to the screen centre: (600, 0, -1000) gives sx = 576.
    int sx = (int)((-960LL * v.x) / v.z);
    int sy = (int)((600LL * v.y) / v.z);
    if (screen) *screen = M3DXVector3(sx, sy, -v.z);
    int W = viewW / 2, H = viewH / 2;
    unsigned long f = 0;
    // The margins of 115 and 60 keep points slightly off screen unflagged. With a width of 854 the
    // limit is 427 + 115 = 542, so sx = 576 sets flag 2. A vertical flag is added to a horizontal
    // one.
    if (sx < -(W + 115)) f = 1;
    else if (sx > W + 115) f = 2;
    if (sy < -(H + 60)) f |= 4;
    if (sy > H + 60) f |= 8;
    if (flags) *flags = f;
}
}  // namespace

// A return of 1 means only that the depth is in range; the side flags may still put the point off
// screen. Both screen and flags may be null.
int CM3DDevice2::TestPositionVisibility(M3DXVector3* position, M3DXVector3* screen, unsigned long* flags) {
    M3DXVector3 v;
    m_transforms[M3DTS_VIEW].TransformVector(position, &v);
    // The view looks down negative z, so this rejects points behind or too close: -10 fails, -11
    // passes. The depth is still written for the caller.
    if (v.z >= -10) {
        if (flags) *flags = 16;
        if (screen) *screen = M3DXVector3(0, 0, -v.z);
        return 0;
    }
    if (v.z < -165000) {
        if (flags) *flags = 32;
        if (screen) *screen = M3DXVector3(0, 0, -v.z);
        return 0;
    }
    ProjectToScreen(v, m_nViewportWidth, m_nViewportHeight, screen, flags);
    return 1;
}

int CM3DDevice2::TestPositionVisibility(const M3DXMatrix* m, M3DXVector3* position, M3DXVector3* screen,
                                        unsigned long* flags) {
    M3DXVector3 v;
    m->TransformVector(position, &v);
    // This overload has no far limit, and leaves screen unwritten when it rejects a point.
    // Refusing z = 0 also protects the division in ProjectToScreen.
    if (v.z >= 0) {
        if (flags) *flags = 16;
        return 0;
    }
    ProjectToScreen(v, m_nViewportWidth, m_nViewportHeight, screen, flags);
    return 1;
}

void CM3DDevice2::TransformVectorToViewWorldSpace(const M3DXMatrix* m, M3DXVector3* in, M3DXVector3* out) {
    m->TransformVector(in, out);
}

// Unit 1 combines the result of unit 0 with its own texture, using mode as the combine function.
// It stays the active unit, so later texture calls reach it until the matching End call.
void CM3DDevice2::BeginMultitexturing_Combine_TwoTextures(int mode, CM3DTexture2* t0, CM3DTexture2* t1) {
    gl().ActiveTexture(TEXTURE0);
    gl().Enable(TEXTURE_2D);
    gl().BindTexture(TEXTURE_2D, t0 ? t0->GetGLName() : 0);
    gl().ActiveTexture(TEXTURE1);
    gl().Enable(TEXTURE_2D);
    gl().BindTexture(TEXTURE_2D, t1 ? t1->GetGLName() : 0);
    gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)COMBINE);
    gl().TexEnvf(TEXTURE_ENV, COMBINE_RGB, (float)mode);
    gl().TexEnvf(TEXTURE_ENV, SOURCE0_RGB, (float)PREVIOUS);
    gl().TexEnvf(TEXTURE_ENV, OPERAND0_RGB, (float)SRC_COLOR);
    gl().TexEnvf(TEXTURE_ENV, SOURCE1_RGB, (float)TEXTURE);
    gl().TexEnvf(TEXTURE_ENV, OPERAND1_RGB, (float)SRC_COLOR);
}

void CM3DDevice2::EndMultitexturing_Combine_TwoTextures() {
    gl().ActiveTexture(TEXTURE1);
    gl().Disable(TEXTURE_2D);
    gl().BindTexture(TEXTURE_2D, 0);
    // Selecting unit 0 again makes later SetTexture calls bind there.
    gl().ActiveTexture(TEXTURE0);
    gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)MODULATE);
    gl().TexEnvf(TEXTURE_ENV, SOURCE0_RGB, (float)TEXTURE);
    gl().TexEnvf(TEXTURE_ENV, SOURCE1_RGB, (float)TEXTURE);
    gl().TexEnvf(TEXTURE_ENV, OPERAND0_RGB, (float)SRC_COLOR);
    gl().TexEnvf(TEXTURE_ENV, OPERAND1_RGB, (float)SRC_COLOR);
    gl().TexEnvf(TEXTURE_ENV, OPERAND0_ALPHA, (float)SRC_ALPHA);
    gl().TexEnvf(TEXTURE_ENV, OPERAND1_ALPHA, (float)ONE_MINUS_SRC_ALPHA);
}

// Swaps bits 0-7 with bits 16-23 and keeps the rest, so 0xFF112233 becomes 0xFF332211. Applying it
// twice restores the input.
int CM3DDevice2::RevertColor(int colour) {
    unsigned u = (unsigned)colour;
    unsigned r = (u & 0xFF00FF00u) | ((u & 0xFFu) << 16) | ((u >> 16) & 0xFFu);
    return (int)r;
}

void CM3DDevice2::GetFloatColor(int colour, M3DXVector4* out) {
    unsigned u = (unsigned)colour;
    out->x = (int)((double)((u >> 16) & 0xFF) / 255.0);
    out->y = (int)((double)((u >> 8) & 0xFF) / 255.0);
    out->z = (int)((double)(u & 0xFF) / 255.0);
    out->w = 0;
}
