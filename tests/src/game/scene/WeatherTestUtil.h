// Helpers of the weather and fireworks tests: a GL backend that keeps a copy
// of the arrays of every draw, so the quads can be checked after the call.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/m3d/M3DGL.h"

namespace weathertest {

// Captures what drawing code sends to GL so a test can check it after the call. ArrayRecorder is
// the m3dgl backend for as long as it lives; the pointer calls only note where the client arrays
// are, and each draw call copies the vertices out into a new DrawCall. The copy has to happen
// during the draw, because the noted pointers refer to the caller's memory, which may change or go
// once the draw returns. Pointer state carries over between draws, as in GL.
struct DrawCall {
    unsigned mode = 0;
    int count = 0;                     // indices (DrawElements) or vertices (DrawArrays)
    std::vector<int32_t> positions;    // 3 per vertex, 16.16 (tightly packed copies)
    std::vector<int32_t> texCoords;    // 2 per vertex
    std::vector<uint16_t> indices;
    std::vector<uint8_t> colours;      // byte colours, 4 per vertex
    std::vector<float> floatColours;   // float colours, 4 per vertex
};

class ArrayRecorder : public m3dgl::Backend {
public:
    // Set hands back the backend it replaces, and the destructor reinstalls that one, so nested
    // recorders must be destroyed in reverse order of creation.
    ArrayRecorder() { m_pOld = m3dgl::Set(this); }
    ~ArrayRecorder() override { m3dgl::Set(m_pOld); }
    ArrayRecorder(const ArrayRecorder&) = delete;
    ArrayRecorder& operator=(const ArrayRecorder&) = delete;

    std::vector<DrawCall> draws;
    std::vector<unsigned> enabled, disabled;
    unsigned blendSrc = 0, blendDst = 0;
    int textureBinds = 0;

    void Enable(unsigned c) override { enabled.push_back(c); }
    void Disable(unsigned c) override { disabled.push_back(c); }
    void BlendFunc(unsigned s, unsigned d) override
    {
        blendSrc = s;
        blendDst = d;
    }
    void BindTexture(unsigned, unsigned) override { ++textureBinds; }
    // The type is dropped here: Copy takes three 32-bit integers per vertex whatever is passed,
    // and size only serves to work out the step of packed arrays.
    void VertexPointer(int size, unsigned, int stride, const void* p) override { m_v = {size, stride, p}; }
    void TexCoordPointer(int size, unsigned, int stride, const void* p) override { m_t = {size, stride, p}; }
    void ColorPointer(int size, unsigned type, int stride, const void* p) override
    {
        m_c = {size, stride, p};
        m_colourType = type;
    }
    void DisableClientState(unsigned a) override
    {
        // Forgetting the pointer keeps Copy from reading old colour memory, so later draws record
        // no colours until ColorPointer is called again.
        if (a == m3dgl::COLOR_ARRAY)
            m_c = {};
    }
    void DrawElements(unsigned mode, int n, unsigned, const void* idx) override
    {
        DrawCall d;
        d.mode = mode;
        d.count = n;
        // Indices are read as 16-bit values from client memory, so idx must be a real pointer and
        // not an offset into a bound buffer.
        const uint16_t* i = (const uint16_t*)idx;
        d.indices.assign(i, i + n);
        // GL is not told the vertex count, so it is the highest index plus one: 0, 1, 2, 2, 1, 3
        // gives 4, and no indices gives 0.
        int vertices = 0;
        for (uint16_t k : d.indices)
            vertices = k + 1 > vertices ? k + 1 : vertices;
        Copy(d, vertices);
        draws.push_back(d);
    }
    void DrawArrays(unsigned mode, int first, int n) override
    {
        DrawCall d;
        d.mode = mode;
        d.count = n;
        // Copying starts at vertex 0, so list positions match array positions: first 4 with n 4
        // copies 8 vertices while count stays 4.
        Copy(d, first + n);
        draws.push_back(d);
    }

private:
    struct Ptr {
        int size = 0;
        int stride = 0;
        const void* p = nullptr;
    };
    static const uint8_t* At(const Ptr& a, int k, int elem)
    {
        // A stride of 0 means tightly packed: size 3 with 4-byte elements steps 12 bytes, so
        // vertex 2 starts at byte 24.
        const int stride = a.stride ? a.stride : a.size * elem;
        return (const uint8_t*)a.p + (size_t)k * stride;
    }
    void Copy(DrawCall& d, int vertices)
    {
        for (int k = 0; k < vertices; ++k) {
            if (m_v.p) {
                int32_t xyz[3];
                std::memcpy(xyz, At(m_v, k, 4), sizeof xyz);
                d.positions.insert(d.positions.end(), xyz, xyz + 3);
            }
            if (m_t.p) {
                int32_t uv[2];
                std::memcpy(uv, At(m_t, k, 4), sizeof uv);
                d.texCoords.insert(d.texCoords.end(), uv, uv + 2);
            }
            if (m_c.p && m_colourType == m3dgl::UNSIGNED_BYTE) {
                const uint8_t* c = At(m_c, k, 1);
                d.colours.insert(d.colours.end(), c, c + 4);
            } else if (m_c.p && m_colourType == m3dgl::FLOAT) {
                float c[4];
                std::memcpy(c, At(m_c, k, 4), sizeof c);
                d.floatColours.insert(d.floatColours.end(), c, c + 4);
            }
        }
    }

    m3dgl::Backend* m_pOld;
    Ptr m_v, m_t, m_c;
    unsigned m_colourType = 0;
};

}  // namespace weathertest
