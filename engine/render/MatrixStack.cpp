/*
 * Keeps the fixed-function transforms on the CPU, since ES 2.0 has no matrix stacks of its own.
 * m_current points at the stack picked by setMatrixMode, and loads, products, pushes and pops act
 * on its top matrix. rotate, frustum and ortho build a matrix and pass it to multiplyTop, while
 * translate and scale edit the top in place with the result a product would give. init has to run
 * first, because it fills the stacks and sets m_current; from then on no stack is empty.
 */
#include "engine/render/MatrixStack.h"

#include <cmath>
#include <cstring>

#include "engine/render/OpenGLESEnums.h"
#include "engine/render/OpenGLESState.h"
#include "engine/render/OpenGLESString.h"

namespace OpenGLES {
namespace OpenGLES2 {

namespace {

void Identity(float* m)
{
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

}  // namespace

MatrixStack::~MatrixStack()
{
    delete[] m_texture;
}

void MatrixStack::PushIdentity(Stack& stack)
{
    std::unique_ptr<float[]> m(new float[16]);
    Identity(m.get());
    stack.push_back(std::move(m));
}

void MatrixStack::init()
{
    m_modelView.clear();
    m_projection.clear();
    PushIdentity(m_modelView);
    PushIdentity(m_projection);
    // A repeated init frees the earlier array here. m_current may still point into it, so it is
    // set again at the end.
    delete[] m_texture;
    m_texture = new Stack[kTextureUnits];
    for (int u = 0; u < kTextureUnits; ++u)
        PushIdentity(m_texture[u]);
    m_current = &m_modelView;
}

void MatrixStack::setMatrixMode(unsigned int mode)
{
    switch (mode) {
    case GL_MODELVIEW:
        m_current = &m_modelView;
        break;
    case GL_PROJECTION:
        m_current = &m_projection;
        break;
    case GL_TEXTURE: {
        // The unit is read once, now. A later change of the active unit leaves m_current where it
        // is until the mode is set again.
        const int unit = m_state->getActiveTexture();
        if (unit < 0 || unit >= kTextureUnits) {
            OpenGLESString::logMessage(OpenGLESString("ERROR: No texture matrix stack for unit ") + unit);
            break;
        }
        m_current = &m_texture[unit];
        m_state->setTextureMatrix(unit, true);
        break;
    }
    default:
        break;
    }
}

void MatrixStack::loadIdentity()
{
    Identity(top());
}

void MatrixStack::loadMatrix(const float* m)
{
    std::memcpy(top(), m, 16 * sizeof(float));
}

void MatrixStack::Multiply(float* out, const float* a, const float* b)
{
    // out(r, c) = sum_k a(r, k) * b(k, c), element (r, c) at index c * 4 + r.
    for (int c = 0; c < 4; ++c) {
        const float b0 = b[c * 4 + 0], b1 = b[c * 4 + 1], b2 = b[c * 4 + 2], b3 = b[c * 4 + 3];
        out[c * 4 + 0] = a[0] * b0 + a[4] * b1 + a[8] * b2 + a[12] * b3;
        out[c * 4 + 1] = a[1] * b0 + a[5] * b1 + a[9] * b2 + a[13] * b3;
        out[c * 4 + 2] = a[2] * b0 + a[6] * b1 + a[10] * b2 + a[14] * b3;
        out[c * 4 + 3] = a[3] * b0 + a[7] * b1 + a[11] * b2 + a[15] * b3;
    }
}

void MatrixStack::multiplyTop(const float* m)
{
    // Multiply reads its inputs while it writes, so the product needs its own buffer. The new
    // matrix stands on the right and therefore acts on a vertex before the older ones.
    float result[16];
    Multiply(result, top(), m);
    std::memcpy(top(), result, sizeof(result));
}

void MatrixStack::multiply(const float* m)
{
    multiplyTop(m);
}

void MatrixStack::translate(float x, float y, float z)
{
    // Only the last column of top * T differs from top, and it is built from the other three
    // columns, so no copy is needed.
    float* t = top();
    for (int r = 0; r < 4; ++r)
        t[12 + r] += x * t[r] + y * t[4 + r] + z * t[8 + r];
}

void MatrixStack::scale(float x, float y, float z)
{
    float* t = top();
    for (int r = 0; r < 4; ++r) {
        t[r] *= x;
        t[4 + r] *= y;
        t[8 + r] *= z;
    }
}

void MatrixStack::rotate(float angle, float x, float y, float z)
{
    const float rad = angle * 3.1415927f / 180.0f;
    const float s = std::sin(rad);
    const float c = std::cos(rad);
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0f && length != 1.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    const float k = 1.0f - c;
    float r[16];
    r[0] = c + k * x * x;
    // The sine terms have the opposite sign to the usual matrix: 90 degrees about z gives r[1] =
    // -1, which sends the x axis to minus y.
    r[1] = k * x * y - s * z;
    r[2] = k * x * z + s * y;
    r[3] = 0.0f;
    r[4] = k * x * y + s * z;
    r[5] = c + k * y * y;
    r[6] = k * y * z - s * x;
    r[7] = 0.0f;
    r[8] = k * x * z - s * y;
    r[9] = k * y * z + s * x;
    r[10] = c + k * z * z;
    r[11] = 0.0f;
    r[12] = r[13] = r[14] = 0.0f;
    r[15] = 1.0f;
    multiplyTop(r);
}

void MatrixStack::frustum(float l, float r, float b, float t, float n, float f)
{
    // Bad planes leave the top matrix unchanged.
    if (n <= 0.0f || f <= 0.0f || r - l <= 0.0f || t - b <= 0.0f || f - n <= 0.0f)
        return;
    float m[16] = {};
    m[0] = 2.0f * n / (r - l);
    m[5] = 2.0f * n / (t - b);
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    // With n = 1 and f = 3 this is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives
    // 3 / 3 = 1.
    m[10] = -(f + n) / (f - n);
    m[11] = -1.0f;
    m[14] = -2.0f * f * n / (f - n);
    multiplyTop(m);
}

void MatrixStack::ortho(float l, float r, float b, float t, float n, float f)
{
    if (r - l == 0.0f || t - b == 0.0f || f - n == 0.0f)
        return;
    float m[16] = {};
    m[0] = 2.0f / (r - l);
    m[5] = 2.0f / (t - b);
    // With n = 1 and f = 3 this is -1 and m[14] is -2, so z = -1 maps to -1 and z = -3 to 1.
    m[10] = -2.0f / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1.0f;
    multiplyTop(m);
}

void MatrixStack::pushMatrix()
{
    std::unique_ptr<float[]> m(new float[16]);
    std::memcpy(m.get(), top(), 16 * sizeof(float));
    m_current->push_back(std::move(m));
}

void MatrixStack::popMatrix()
{
    // top() calls back() unchecked, so the last matrix has to stay.
    if (m_current->size() <= 1) {
        OpenGLESString::logMessage("ERROR: glPopMatrix on a stack holding one matrix ignored");
        return;
    }
    m_current->pop_back();
}

float* MatrixStack::getTextureMatrix(int unit)
{
    if (unit < 0 || unit >= kTextureUnits) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: No texture matrix stack for unit ") + unit);
        return nullptr;
    }
    return m_texture[unit].back().get();
}

}  // namespace OpenGLES2
}  // namespace OpenGLES
