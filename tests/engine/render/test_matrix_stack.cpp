// Matrix stacks and the layer's matrix calls: the stacks' arithmetic, the
// fixed-point forms, the modelview queries and the matrices a draw hands to
// the shader state. No GL context is needed: matrix calls never reach GL.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/render/MatrixStack.h"
#include "engine/render/OpenGLES20Context.h"
#include "engine/render/OpenGLESState.h"
#include "tests/engine/render/EglFixture.h"

using OpenGLES::Matrix3x3;
using OpenGLES::Matrix4x4;
using OpenGLES::OpenGLES2::MatrixStack;
using OpenGLES::OpenGLES2::OpenGLES20Context;
using OpenGLES::OpenGLES2::OpenGLESState;
using OpenGLES::OpenGLES2::Uniform;

namespace {

// Matrices in these tests are column-major, as in GL: elements 0 to 3 are the first column and 12,
// 13, 14 hold the x, y, z translation.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Both pointers must lead to sixteen readable floats. A tolerance of 0 asks for equal values,
// which suits results that are copied or built from small whole numbers. EXPECT rather than ASSERT
// lets the loop go on after a mismatch, so a failure prints the whole pattern of wrong elements.
void ExpectMatrix(const float* want, const float* got, float tolerance, const char* what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(want[i], got[i], tolerance) << what << ", element " << i;
}

// The stack keeps a pointer to the state beside it, so the state is declared first: members are
// built in that order and destroyed in reverse. A copy of this struct would still point at the
// state of the original.
struct Stacks {
    OpenGLESState state;
    MatrixStack stack{&state};
    Stacks()
    {
        // The state is initialised before the stack that works on it.
        state.init();
        stack.init();
    }
};

TEST(MatrixStack, InitLeavesIdentityTopsAndModelviewCurrent)
{
    Stacks s;
    ExpectMatrix(kIdentity, s.stack.getModelViewMatrix(), 0, "modelview");
    ExpectMatrix(kIdentity, s.stack.getProjectionMatrix(), 0, "projection");
    for (int unit = 0; unit < 3; ++unit)
        ExpectMatrix(kIdentity, s.stack.getTextureMatrix(unit), 0, "texture");
    // No matrix mode has been set yet, so the place where this translation lands shows which stack
    // init selected.
    s.stack.translate(1, 2, 3);  // acts on the modelview stack
    EXPECT_EQ(1.0f, s.stack.getModelViewMatrix()[12]);
    EXPECT_EQ(0.0f, s.stack.getProjectionMatrix()[12]);
}

// One row per operation: what it does to an identity top.
struct StackCase {
    const char* name;
    std::function<void(MatrixStack&)> op;
    // The whole expected top, column by column.
    float expect[16];
    // 0 where the arithmetic is exact, 1e-6 where sines, cosines or divisions round.
    float tolerance;
};

TEST(MatrixStack, OperationsOnIdentity)
{
    // Worked values: frustum(-1, 1, -1, 1, 1, 3) has z terms -(3 + 1) / (3 - 1) = -2 and -2 * 3 *
    // 1 / (3 - 1) = -3. ortho(0, 854, 480, 0, -1, 1) scales y by 2 / (0 - 480) and moves it by -(0
    // + 480) / (0 - 480) = 1, so y = 0 is the top edge. Reversed sides are refused by frustum but
    // accepted by ortho, which then mirrors; an empty depth range leaves the top untouched in
    // both.
    const StackCase cases[] = {
        {"translate(1, 2, 3)", [](MatrixStack& m) { m.translate(1, 2, 3); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, 0},
        {"scale(2, 3, 4)", [](MatrixStack& m) { m.scale(2, 3, 4); },
         {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}, 0},
        // The stack turns by minus its angle: R[1] = -1, R[4] = 1.
        {"rotate(90, 0, 0, 1)", [](MatrixStack& m) { m.rotate(90, 0, 0, 1); },
         {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-6f},
        {"rotate(30, 0, 0, 2) as rotate(30, 0, 0, 1)", [](MatrixStack& m) { m.rotate(30, 0, 0, 2); },
         {0.8660254f, -0.5f, 0, 0, 0.5f, 0.8660254f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-6f},
        // A zero axis is not normalised: c on the diagonal, 0 elsewhere.
        {"rotate(60, 0, 0, 0)", [](MatrixStack& m) { m.rotate(60, 0, 0, 0); },
         {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1}, 1e-6f},
        {"frustum(-1, 1, -1, 1, 1, 3)", [](MatrixStack& m) { m.frustum(-1, 1, -1, 1, 1, 3); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0}, 1e-6f},
        {"frustum with n = 0 ignored", [](MatrixStack& m) { m.frustum(-1, 1, -1, 1, 0, 10); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
        {"frustum with r < l ignored", [](MatrixStack& m) { m.frustum(1, -1, -1, 1, 1, 10); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
        {"frustum with n = f ignored", [](MatrixStack& m) { m.frustum(-1, 1, -1, 1, 5, 5); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
        {"ortho with n = f ignored", [](MatrixStack& m) { m.ortho(-1, 1, -1, 1, 5, 5); },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0},
        {"ortho(1, -1, -1, 1, 0, 10) mirrors x", [](MatrixStack& m) { m.ortho(1, -1, -1, 1, 0, 10); },
         {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -0.2f, 0, 0, 0, -1, 1}, 1e-6f},
        {"ortho(0, 854, 480, 0, -1, 1)", [](MatrixStack& m) { m.ortho(0, 854, 480, 0, -1, 1); },
         {2.0f / 854, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1}, 1e-6f},
        {"multiply then load", [](MatrixStack& m) {
             m.multiply(kIdentity);
             const float t[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
             // The sixteen different values would show up a transposed load, and the load has to
             // replace the top, not multiply it.
             m.loadMatrix(t);
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0},
        {"translate after scale is scaled", [](MatrixStack& m) {
             m.scale(2, 2, 2);
             // The new matrix is multiplied on the right of the top, so the step of 1 is doubled
             // by the scale already there. The other order of calls would leave a translation of
             // 1.
             m.translate(1, 1, 1);
         },
         {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 2, 2, 1}, 0},
    };
    for (const StackCase& c : cases) {
        // A fresh pair for each row, since the expected matrices assume an identity top.
        Stacks s;
        c.op(s.stack);
        ExpectMatrix(c.expect, s.stack.getModelViewMatrix(), c.tolerance, c.name);
    }
}

TEST(MatrixStack, TextureModeUsesTheActiveUnitAndSwitchesItsMatrixOn)
{
    Stacks s;
    // The state takes a plain unit index here, not a GL_TEXTURE0 based name. It is set before the
    // mode, because GL_TEXTURE refers to the unit that is active.
    s.state.setActiveTexture(2);
    s.stack.setMatrixMode(GL_TEXTURE);
    s.stack.translate(5, 0, 0);
    EXPECT_EQ(5.0f, s.stack.getTextureMatrix(2)[12]);
    EXPECT_EQ(0.0f, s.stack.getTextureMatrix(0)[12]);
    EXPECT_EQ(0.0f, s.stack.getModelViewMatrix()[12]);
    // Using unit 2's matrix switches on the flag the shader variant depends on, while flag 18
    // stays off: a unit whose matrix was not selected must not be marked as using one.
    EXPECT_EQ(1, s.state.getUniform(20)->getIntValue()) << "TEXTURE2_MATRIX_ENABLED";
    EXPECT_EQ(0, s.state.getUniform(18)->getIntValue());

    // An unknown mode keeps the current stack.
    s.stack.setMatrixMode(0x1234);
    // 5 + 1 = 6 on unit 2 shows that the refused mode neither reset the selection nor fell back to
    // the modelview.
    s.stack.translate(1, 0, 0);
    EXPECT_EQ(6.0f, s.stack.getTextureMatrix(2)[12]);
}

TEST(MatrixStack, PushesAndPopsBalanceAndTheLastMatrixIsNeverPopped)
{
    Stacks s;
    gltest::LogCollector log;
    s.stack.translate(1, 2, 3);
    float before[16];
    // Copied, because the pointer handed out need not show this matrix any more once the stack has
    // moved.
    std::memcpy(before, s.stack.getModelViewMatrix(), sizeof(before));
    // The rotation after each push spoils the new top, so the later comparison with tolerance 0
    // passes only if a pop brings back the saved values exactly. The depth counts the bottom
    // matrix as well: 1 + 20 = 21.
    for (int i = 0; i < 20; ++i) {
        s.stack.pushMatrix();
        s.stack.rotate(7, 1, 1, 0);
    }
    EXPECT_EQ(21, s.stack.getModelViewDepth());
    for (int i = 0; i < 20; ++i)
        s.stack.popMatrix();
    EXPECT_EQ(1, s.stack.getModelViewDepth());
    ExpectMatrix(before, s.stack.getModelViewMatrix(), 0, "after 20 pushes and pops");
    EXPECT_TRUE(log.All().empty());

    // One pop too many is ignored and reported; the top stays usable.
    s.stack.popMatrix();
    EXPECT_EQ(1, s.stack.getModelViewDepth());
    ExpectMatrix(before, s.stack.getModelViewMatrix(), 0, "after a pop of the last matrix");
    EXPECT_TRUE(log.Contains("ERROR:"));

    // A texture stack for a unit the layer does not have is refused.
    log.Clear();
    EXPECT_EQ(nullptr, s.stack.getTextureMatrix(3));
    s.state.setActiveTexture(3);
    s.stack.setMatrixMode(GL_TEXTURE);
    EXPECT_EQ(1, s.stack.getModelViewDepth());
    // The refused mode change must leave the modelview selected: its z translation goes from 3 to
    // 3 + 1 = 4.
    s.stack.translate(0, 0, 1);
    EXPECT_EQ(4.0f, s.stack.getModelViewMatrix()[14]) << "modelview stays current";
    // One message from asking for unit 3's matrix and one from the mode change with unit 3 active.
    EXPECT_EQ(2u, log.All().size());
}

// ---------------------------------------------------------------- the layer's matrix calls

TEST(MatrixCalls, FloatFixedAndQueryForms)
{
    OpenGLES20Context gl;
    float m[16];

    // The layer's call turns the opposite way to MatrixStack::rotate, whose table row above has -1
    // in element 1 for the same arguments. The sign is therefore turned between the two, and
    // changing one side alone would reverse the rotations.
    gl.glRotatef(90, 0, 0, 1);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The x axis goes to y: first column (0, 1, 0).
    EXPECT_NEAR(0.0f, m[0], 1e-6f);
    EXPECT_NEAR(1.0f, m[1], 1e-6f);
    EXPECT_NEAR(-1.0f, m[4], 1e-6f);
    float viaFixed[16];
    gl.glLoadIdentity();
    // Fixed point is 16.16, so 65536 stands for 1.0 and the angle is passed as 90 * 65536.
    // Tolerance 0 means the converted arguments must give the very same matrix as the float call.
    gl.glRotatex(90 * 65536, 0, 0, 65536);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, viaFixed);
    ExpectMatrix(m, viaFixed, 0, "glRotatex = glRotatef");

    gl.glLoadIdentity();
    gl.glTranslatex(65536, 0, 0);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    gl.glLoadIdentity();
    gl.glTranslatef(1, 0, 0);
    // In this pair viaFixed holds the float result and m the fixed-point one.
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, viaFixed);
    ExpectMatrix(viaFixed, m, 0, "glTranslatex = glTranslatef");

    gl.glLoadIdentity();
    gl.glTranslatef(1, 2, 3);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    const float translated[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    ExpectMatrix(translated, m, 0, "glGetFloatv after glTranslatef(1, 2, 3)");

    gl.glLoadIdentity();
    gl.glScalef(0.5f, 0.5f, 0.5f);
    int fixed[16];
    gl.glGetFixedv(GL_MODELVIEW_MATRIX, fixed);
    // 0.5 * 65536 = 32768, and the untouched corner element is 1.0 = 65536.
    const int wantFixed[16] = {32768, 0, 0, 0, 0, 32768, 0, 0, 0, 0, 32768, 0, 0, 0, 0, 65536};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(wantFixed[i], fixed[i]) << i;

    // The other fixed-point forms equal their float forms.
    const int ones[16] = {65536, 0, 0, 0, 0, 131072, 0, 0, 0, 0, 65536, 0, 32768, 0, 0, 65536};
    gl.glLoadMatrixx(ones);
    gl.glMultMatrixx(ones);
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The loaded matrix scales y by 2 and moves x by 0.5. Multiplied by itself it scales y by 4
    // and moves x by 0.5 + 0.5 = 1.
    const float squared[16] = {1, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    ExpectMatrix(squared, m, 0, "glLoadMatrixx then glMultMatrixx");
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glFrustumx(-65536, 65536, -65536, 65536, 65536, 3 * 65536);
    // This box from -1 to 1 has unit scales in x and y, no translation and -1 for z, so
    // multiplying by it just turns the sign of the frustum's third column.
    gl.glOrthox(-65536, 65536, -65536, 65536, -65536, 65536);
    const float frustum[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -3, 0};  // z column negated
    ExpectMatrix(frustum, gl.getMatrixStack().getProjectionMatrix(), 1e-6f, "glFrustumx then glOrthox");
    // The projection query answers the emulated projection, whatever the
    // current matrix mode.
    gl.glMatrixMode(GL_MODELVIEW);
    // Zeroed so that a query which writes nothing fails the comparison.
    float queried[16] = {};
    gl.glGetFloatv(GL_PROJECTION_MATRIX, queried);
    ExpectMatrix(frustum, queried, 1e-6f, "glGetFloatv(GL_PROJECTION_MATRIX)");
}

// ---------------------------------------------------------------- matrices handed over by a draw

struct DrawFixture {
    // Declared before the context object, so the fake GL is in place for that object's whole life.
    // The draws below depend on it, as these tests have no real context.
    gltest::GlRecorder recorder{gltest::GlRecorder::Fake};
    OpenGLES20Context gl;
    // The cast is unchecked: T has to be the type stored under n, or the read is undefined. The
    // result is a reference, so later draws can change what it shows.
    template <typename T>
    const T& Value(int n)
    {
        return static_cast<Uniform<T>*>(gl.getState().getUniform(n))->getValue();
    }
};

TEST(DrawPath, ModelviewProjectionAndNormalMatrix)
{
    DrawFixture f;
    f.gl.glMatrixMode(GL_PROJECTION);
    f.gl.glTranslatef(0, 0, -1);
    f.gl.glMatrixMode(GL_MODELVIEW);
    f.gl.glScalef(2, 2, 2);
    f.gl.glEnable(GL_LIGHTING);
    f.gl.glEnableClientState(GL_NORMAL_ARRAY);
    f.gl.glEnable(GL_RESCALE_NORMAL);
    // The matrices are worked out at the draw, from whatever the stacks hold then. A count of 0 is
    // enough to trigger it.
    f.gl.glDrawArrays(GL_TRIANGLES, 0, 0);

    const float mv[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    ExpectMatrix(mv, f.Value<Matrix4x4<float>>(84).m, 0, "modelview");
    // The projection is on the left, so its -1 is not scaled. Modelview times projection would
    // give -2 in element 14.
    const float mvp[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, -1, 1};
    ExpectMatrix(mvp, f.Value<Matrix4x4<float>>(83).m, 0, "projection x modelview");
    // Uniform scale s: the cofactor matrix is s^2 times the rotation part,
    // and the rescale factor 1 / s^2.
    const Matrix3x3<float>& n = f.Value<Matrix3x3<float>>(85);
    // Each cofactor on the diagonal is 2 * 2 = 4, and 4 times the rescale factor 0.25 checked
    // below is 1, the length-preserving result.
    const float wantN[9] = {4, 0, 0, 0, 4, 0, 0, 0, 4};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(wantN[i], n[i]) << i;
    EXPECT_FLOAT_EQ(0.25f, f.Value<float>(104));
}

TEST(DrawPath, NormalMatrixIsLeftAloneWithoutLighting)
{
    DrawFixture f;
    f.gl.glScalef(2, 2, 2);
    f.gl.glEnableClientState(GL_NORMAL_ARRAY);
    // The normal array is on, so lighting is the one condition missing for the normal matrix.
    f.gl.glDrawArrays(GL_TRIANGLES, 0, 0);
    const Matrix3x3<float>& n = f.Value<Matrix3x3<float>>(85);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, n[i]) << "never computed, still the all-zero default";

    // With lighting the identity gives the identity and factor 1.
    f.gl.glLoadIdentity();
    f.gl.glEnable(GL_LIGHTING);
    f.gl.glEnable(GL_RESCALE_NORMAL);
    // The normal array is still enabled from the first half.
    f.gl.glDrawArrays(GL_TRIANGLES, 0, 0);
    const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(identity3[i], f.Value<Matrix3x3<float>>(85)[i]) << i;
    EXPECT_EQ(1.0f, f.Value<float>(104));
}

TEST(DrawPath, OnlyUnitsWithCoordinateArraysGetTheirTextureMatrix)
{
    DrawFixture f;
    // Unit n gets an x translation of n + 1, so a matrix sent to the wrong unit can be told by its
    // value.
    for (int unit = 0; unit < 3; ++unit) {
        f.gl.glActiveTexture(GL_TEXTURE0 + unit);
        f.gl.glMatrixMode(GL_TEXTURE);
        f.gl.glTranslatef(static_cast<float>(unit + 1), 0, 0);
    }
    // The client unit, which the coordinate array belongs to, is separate from the active unit,
    // which the loop left at 2.
    f.gl.glClientActiveTexture(GL_TEXTURE1);
    f.gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    f.recorder.Clear();
    f.gl.glDrawArrays(GL_TRIANGLES, 0, 0);
    EXPECT_EQ(0.0f, f.Value<Matrix4x4<float>>(86)[12]);
    // Unit 1's translation arrives, while 86 and 88 stay 0 although their stacks hold 1 and 3.
    EXPECT_EQ(2.0f, f.Value<Matrix4x4<float>>(87)[12]);
    EXPECT_EQ(0.0f, f.Value<Matrix4x4<float>>(88)[12]);
    // A draw of nothing still builds and binds the variant.
    EXPECT_EQ(1, f.recorder.Count("LinkProgram"));
    EXPECT_EQ(1, f.recorder.Count("UseProgram"));
    EXPECT_EQ(1, f.recorder.Count("DrawArrays"));
}

}  // namespace
