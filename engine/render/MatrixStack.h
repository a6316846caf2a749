// The GL ES 1.1 matrix stacks of the ES 2.0 layer: modelview, projection and
// one texture stack per texture unit, all in single-precision float on the
// CPU. Matrices are 16 floats stored column by column.
#pragma once

#include <memory>
#include <vector>

namespace OpenGLES {
namespace OpenGLES2 {

class OpenGLESState;

class MatrixStack {
public:
    explicit MatrixStack(OpenGLESState* state) : m_state(state) {}
    ~MatrixStack();
    MatrixStack(const MatrixStack&) = delete;
    MatrixStack& operator=(const MatrixStack&) = delete;

    // One identity on every stack; the modelview stack is current.
    void init();

    void setMatrixMode(unsigned int mode);
    void loadIdentity();
    void loadMatrix(const float* m);
    void multiply(const float* m);
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    // Turns by minus angle degrees about (x, y, z) (the caller negates).
    void rotate(float angle, float x, float y, float z);
    void frustum(float l, float r, float b, float t, float n, float f);
    void ortho(float l, float r, float b, float t, float n, float f);
    void pushMatrix();
    // Popping the last matrix of a stack is ignored (logged).
    void popMatrix();

    float* getModelViewMatrix() { return m_modelView.back().get(); }
    float* getProjectionMatrix() { return m_projection.back().get(); }
    // Null (logged) for a unit without a stack.
    float* getTextureMatrix(int unit);

    // Depth of the current stack and of the modelview stack.
    int getCurrentDepth() const { return static_cast<int>(m_current->size()); }
    int getModelViewDepth() const { return static_cast<int>(m_modelView.size()); }

    // top = a * b for column-major 4x4 matrices; out may alias neither input.
    static void Multiply(float* out, const float* a, const float* b);

private:
    typedef std::vector<std::unique_ptr<float[]>> Stack;

    float* top() { return m_current->back().get(); }
    void multiplyTop(const float* m);
    static void PushIdentity(Stack& stack);

    OpenGLESState* m_state;
    Stack m_modelView;
    Stack m_projection;
    Stack* m_texture = nullptr;  // array of 3 stacks, owned
    Stack* m_current = nullptr;
};

}  // namespace OpenGLES2
}  // namespace OpenGLES
