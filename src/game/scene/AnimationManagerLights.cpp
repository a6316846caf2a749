// Scene lights and the material of the people and props.
//
// Two groups of draws are lit separately: the ball, side-line staff, bench
// and coaches ("others") and the officials and players. Tuning variable 15
// chooses how: 0 no lighting, 1 one or two directional lights whose
// directions come from tuning variables (fixed horizontal angles in live play,
// turning with the view direction in the other camera modes), 2 a fixed set of
// lights. The material comes from tuning variables too.
#include <cmath>
#include <cstdint>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

using m3dgl::gl;

// Tuning variables of the light settings set.
enum {
    // Zero gives the lights a fixed horizontal direction; any other value makes stdLightCode
    // derive it from the view camera.
    VAR_CAM_LOCK = 0,
    VAR_L1_ANGLE_X = 1,
    VAR_L1_ANGLE_Y = 2,
    VAR_L1_ELEVATION = 3,
    VAR_L2_ON = 4,
    VAR_L2_INTENSITY = 5,
    VAR_L2_ANGLE_X = 6,
    VAR_L2_ANGLE_Y = 7,
    // First of three consecutive variables: setupLight reads 8, 9 and 10 as red, green and blue,
    // and 11, 12 and 13 likewise from VAR_DIFF_SPEC_R, so each block of three has to stay
    // together.
    VAR_AMBIENT_R = 8,
    VAR_DIFF_SPEC_R = 11,
    VAR_LIGHT_DEBUG = 14,
    VAR_LIGHT_MODE = 15,
    VAR_AMBIENT = 17,
    VAR_AMBIENT_REPLAY = 18,
};

// Any other value reaches the default branches of the switches below, which leave GL's lighting
// state as it stands. Begin and End each read the variable anew, so it must not change between a
// matching pair.
enum { LIGHT_MODE_OFF = 0, LIGHT_MODE_CAMERA = 1, LIGHT_MODE_FIXED = 2 };

const int32_t kOne = 0x10000;

int Var(int i) { return VarsManager::getVar(i); }

// Going through unsigned makes an overflow wrap modulo 2^32 instead of being undefined: 0x7FFFFFFF
// + 1 becomes -0x80000000. WNeg returns -0x80000000 unchanged for the same reason.
inline int32_t WAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t WSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t WNeg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }

// r = m * v for the 3 x 3 part of a 16.16 matrix (GL column order).
GLTvec3D Rotate(const GLTmatrix& m, const GLTvec3D& v)
{
    GLTvec3D r;
    // In column order a row of the matrix is 4 elements apart, so x uses m[0], m[4] and m[8]. The
    // translation in m[12] to m[14] is left out because v is a direction, not a point.
    r.x = WAdd(WAdd(GLTMul(m.m[0], v.x), GLTMul(m.m[4], v.y)), GLTMul(m.m[8], v.z));
    r.y = WAdd(WAdd(GLTMul(m.m[1], v.x), GLTMul(m.m[5], v.y)), GLTMul(m.m[9], v.z));
    r.z = WAdd(WAdd(GLTMul(m.m[2], v.x), GLTMul(m.m[6], v.y)), GLTMul(m.m[10], v.z));
    return r;
}

// Turns v by angle (16.16 degrees) about axis.
GLTvec3D RotateAbout(const GLTvec3D& v, int angle, const GLTvec3D& axis)
{
    GLTmatrix m;
    m.SetRotate(angle, axis.x, axis.y, axis.z);
    return Rotate(m, v);
}

// Degrees as a float to 16.16 degrees, truncated.
int FixedDegrees(float degrees) { return (int)(degrees * 65536.0f); }

// The material colour of a tuning value: (v / 255 three times, 1).
void MaterialColour(unsigned pname, int value)
{
    // A value of 102 gives 0.4 and 255 gives 1.0; nothing is clamped here.
    const float c = (float)value / 255.0f;
    const float v[4] = {c, c, c, 1.0f};
    gl().Materialfv(m3dgl::FRONT_AND_BACK, pname, v);
}

// The fixed lights of the players (light mode 2).
void FixedPlayerLights()
{
    // A fourth component of 0 makes GL treat the position as a direction towards the light, so
    // these are two directional lights mirrored in x. GL transforms them by the model-view matrix
    // current at the call.
    const float pos0[4] = {1.0f, 1.0f, 0.33f, 0.0f};
    const float pos1[4] = {-1.0f, 1.0f, 0.33f, 0.0f};
    // With the material's diffuse of 0.1 this gives 25.5 times the cosine of the angle to the
    // light, so the clamp at 1 is reached from a cosine of about 0.04.
    const float diffuse[4] = {255.0f, 255.0f, 255.0f, 1.0f};
    const float ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::POSITION, pos0);
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::DIFFUSE, diffuse);
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::AMBIENT, ambient);
    gl().Lightfv(m3dgl::LIGHT1, m3dgl::POSITION, pos1);
    gl().Lightfv(m3dgl::LIGHT1, m3dgl::DIFFUSE, diffuse);
    gl().Lightfv(m3dgl::LIGHT1, m3dgl::AMBIENT, ambient);
    const float mAmbient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
    const float mDiffuse[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float mSpecular[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    const float mEmission[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::AMBIENT, mAmbient);
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::DIFFUSE, mDiffuse);
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::SPECULAR, mSpecular);
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::EMISSION, mEmission);
    // With an exponent this close to 0 the specular term is nearly the same at any angle instead
    // of forming a highlight.
    gl().Materialf(m3dgl::FRONT_AND_BACK, m3dgl::SHININESS, 0.005f);
}

// The fixed light of the other group (light mode 2); the light stands a
// little further back during the walk-out.
void FixedOtherLights(bool walkOut)
{
    // As w is 0, only the ratio of x, y and z counts. The larger z of the walk-out therefore turns
    // the light towards +z; it does not change a distance or the brightness.
    const float pos[4] = {-40.0f, 60.0f, walkOut ? 36.0f : 26.0f, 0.0f};
    const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float diffuse[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float specular[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::POSITION, pos);
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::AMBIENT, ambient);
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::DIFFUSE, diffuse);
    gl().Lightfv(m3dgl::LIGHT0, m3dgl::SPECULAR, specular);
    const float mAmbient[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const float mDiffuse[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float mEmission[4] = {0.33f, 0.33f, 0.33f, 1.0f};
    const float mSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::AMBIENT, mAmbient);
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::DIFFUSE, mDiffuse);
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::EMISSION, mEmission);
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::SPECULAR, mSpecular);
}

}  // namespace

// The camera in the team's shared status takes precedence over the manager's own, and without
// either the mode counts as live play. A team manager that is set must already have its share
// status, since that is dereferenced unchecked.
int CAnimationManager::LightShadowCameraMode() const
{
    const CKXCamera* camera = nullptr;
    if (m_pTeamManager)
        camera = m_pTeamManager->GetShareStatus()->m_pKXCamera;
    if (!camera)
        camera = m_pKXCamera;
    return camera ? camera->GetCameraMode() : CKXCamera::kModeLive;
}

bool CAnimationManager::LightShadowReplay() const { return m_pAIManager && m_pAIManager->m_bReplayPlaying != 0; }

// Call this with the camera's view in the model-view matrix, because GL transforms a light's
// position when it is set and not when something is drawn. EndLightsForPlayers undoes the enables
// after the draws.
void CAnimationManager::BeginLightsForPlayers(M3DXMatrix* m)
{
    switch (Var(VAR_LIGHT_MODE)) {
    case LIGHT_MODE_OFF:
        gl().Disable(m3dgl::LIGHTING);
        break;
    case LIGHT_MODE_CAMERA:
        // The matrix and the last flag are ignored by stdLightCode, so in this mode both groups
        // get the same light set-up. A difference between them has to come from the material.
        stdLightCode(m_pDevice3D, m, VAR_CAM_LOCK, VAR_L1_ANGLE_X, VAR_L1_ANGLE_Y, VAR_L2_ON, true);
        break;
    case LIGHT_MODE_FIXED:
        gl().Enable(m3dgl::LIGHTING);
        gl().Enable(m3dgl::LIGHT0);
        gl().Enable(m3dgl::LIGHT1);
        gl().Enable(m3dgl::LIGHTING);
        // Makes GL bring normals back to unit length after the model-view transform, so a scaled
        // model is not lit too brightly or too darkly.
        gl().Enable(m3dgl::NORMALIZE);
        FixedPlayerLights();
        break;
    default:
        break;
    }
}

void CAnimationManager::EndLightsForPlayers()
{
    switch (Var(VAR_LIGHT_MODE)) {
    case LIGHT_MODE_OFF:
        gl().Disable(m3dgl::LIGHTING);
        break;
    case LIGHT_MODE_CAMERA:
        gl().Disable(m3dgl::LIGHTING);
        // stdLightCode switches LIGHT1 on when its variable asks for it but never off. Without
        // this line a second light would stay on after the variable went back to 0. LIGHT0 may
        // stay enabled, as it has no effect while LIGHTING is off.
        gl().Disable(m3dgl::LIGHT1);
        break;
    case LIGHT_MODE_FIXED:
        gl().Disable(m3dgl::LIGHTING);
        gl().Disable(m3dgl::NORMALIZE);
        gl().Disable(m3dgl::LIGHTING);
        gl().Disable(m3dgl::LIGHT0);
        gl().Disable(m3dgl::LIGHT1);
        break;
    default:
        break;
    }
    // With lighting off GL colours vertices from the current colour, so white keeps later textured
    // draws from being tinted.
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void CAnimationManager::BeginLightsForOthers(int8_t*, M3DXMatrix* m)
{
    switch (Var(VAR_LIGHT_MODE)) {
    case LIGHT_MODE_OFF:
        gl().Disable(m3dgl::LIGHTING);
        break;
    case LIGHT_MODE_CAMERA:
        stdLightCode(m_pDevice3D, m, VAR_CAM_LOCK, VAR_L1_ANGLE_X, VAR_L1_ANGLE_Y, VAR_L2_ON, false);
        break;
    case LIGHT_MODE_FIXED:
        gl().Enable(m3dgl::LIGHTING);
        gl().Enable(m3dgl::LIGHT0);
        // The match state is read at every call, so the light direction switches as soon as the
        // walk-out ends.
        FixedOtherLights(CurrentMatchState() == MATCH_STATE_ENTRANCE);
        break;
    default:
        break;
    }
}

void CAnimationManager::EndLightsForOthers(int8_t*)
{
    switch (Var(VAR_LIGHT_MODE)) {
    case LIGHT_MODE_OFF:
        gl().Disable(m3dgl::LIGHTING);
        break;
    case LIGHT_MODE_CAMERA:
        gl().Disable(m3dgl::LIGHTING);
        gl().Disable(m3dgl::LIGHT1);
        gl().Disable(m3dgl::NORMALIZE);
        gl().Disable(m3dgl::RESCALE_NORMAL);
        break;
    default:
        break;
    }
}

// Works out a direction of travel for each light, r, and hands its negative to setupLight. Light 0
// takes its angles from the variables passed in, while light 1 reads VAR_L2_ANGLE_X and, in the
// locked case, VAR_L2_ANGLE_Y directly.
void CAnimationManager::stdLightCode(CM3DDevice2*, M3DXMatrix*, int lockVar, int angleXVar, int angleYVar,
                                     int secondLightVar, bool)
{
    const bool second = Var(secondLightVar) != 0;
    gl().Enable(m3dgl::LIGHTING);
    gl().Enable(m3dgl::LIGHT0);
    if (second)
        gl().Enable(m3dgl::LIGHT1);
    // Normals are used at the length the model-view transform leaves them, unlike in the fixed
    // player lights.
    gl().Disable(m3dgl::NORMALIZE);
    gl().Disable(m3dgl::RESCALE_NORMAL);

    const bool locked = Var(lockVar) != 0;
    for (int i = 0; i < (second ? 2 : 1); ++i) {
        float ax = (float)Var(i == 0 ? angleXVar : VAR_L2_ANGLE_X);
        const float ay = (float)Var(i == 0 ? angleYVar : VAR_L2_ANGLE_Y);
        GLTvec3D first, up, r;
        if (!locked) {
            // Fixed horizontal direction, tilted by light 0's vertical angle
            // for both lights. Light 1's angle is turned by pi although it is
            // in degrees: the settings sets were tuned with this.
            if (i == 1)
                ax += 3.1415927f;
            // An angle of 90 gives h = (0, 0, 65536), the unit vector along z in 16.16.
            const float a = ax * 3.1415927f / 180.0f;
            const GLTvec3D h = {(int32_t)(std::cos(a) * 65536.0f), 0, (int32_t)(std::sin(a) * 65536.0f)};
            // As h has no y, first comes out vertical and up, despite its name, is a horizontal
            // vector square to h: h = (1, 0, 0) gives (0, 1, 0) and (0, 0, 1). Turning h about the
            // latter tilts it vertically.
            computeRightAndUp(h, first, up);
            r = RotateAbout(h, Var(angleYVar) * 65536, up);
        } else {
            // Relative to the view direction of the engine camera (the one
            // the visibility pass uses), lowered for light 0.
            const int32_t lift = i == 0 ? Var(VAR_L1_ELEVATION) * 4096 / 100 : 0;
            // Without a view camera v stays zero apart from the lift below.
            GLTvec3D v = {0, 0, 0};
            if (const GL3DCamera* camera = GetViewCamera()) {
                v.x = WSub(camera->lookAtTarget.x, camera->lookAtEye.x);
                v.y = WSub(camera->lookAtTarget.y, camera->lookAtEye.y);
                v.z = WSub(camera->lookAtTarget.z, camera->lookAtEye.z);
            }
            // An elevation of 50 gives a lift of 50 * 4096 / 100 = 2048, or 1/32 in 16.16. It is
            // taken off before v is normalised, so the same setting tilts the light less when eye
            // and target are far apart.
            v.y = WSub(v.y, lift);
            const int32_t sq = WAdd(WAdd(GLTMul(v.x, v.x), GLTMul(v.y, v.y)), GLTMul(v.z, v.z));
            if (sq != 0) {
                const int32_t len = GLTSqrt(sq);
                // A length of exactly 1 needs no scaling, and a length of 0 must not reach the
                // reciprocal.
                if (len != kOne && len != 0) {
                    const int32_t k = GLTInv(len);
                    v.x = GLTMul(v.x, k);
                    v.y = GLTMul(v.y, k);
                    v.z = GLTMul(v.z, k);
                }
            }
            computeRightAndUp(v, first, up);
            // This turn about first swings the direction sideways. The axes are then worked out
            // again from w, so that the second turn tilts about an axis square to the swung
            // direction; the old axis would mix the two angles.
            const GLTvec3D w = RotateAbout(v, FixedDegrees(ax), first);
            computeRightAndUp(w, first, up);
            r = RotateAbout(w, FixedDegrees(-ay), up);
        }
        // The direction goes to GL under the model-view transform of the
        // moment, the camera's view that the frame draw leaves there.
        gl().PushMatrix();
        // r points the way the light travels, whereas GL wants the vector towards the light, hence
        // the negation. setupLight adds w = 0, which marks it as a direction.
        setupLight(i, GLTvec3D{WNeg(r.x), WNeg(r.y), WNeg(r.z)}, 0);
        gl().PopMatrix();
    }
}

void CAnimationManager::setupLight(int i, GLTvec3D d, int)
{
    float a[3], df[3];
    for (int c = 0; c < 3; ++c) {
        // Reads three neighbouring variables per colour, with 255 as full strength.
        a[c] = (float)Var(VAR_AMBIENT_R + c) / 255.0f;
        df[c] = (float)Var(VAR_DIFF_SPEC_R + c) / 255.0f;
    }
    const bool debug = Var(VAR_LIGHT_DEBUG) != 0;
    if (i == 1) {
        // The intensity is a percentage: at 50, an ambient value of 128 ends up as about 0.25
        // instead of 0.5. It scales the light's ambient and diffuse colours, and through the
        // latter its specular one.
        const float k = (float)Var(VAR_L2_INTENSITY) / 100.0f;
        for (int c = 0; c < 3; ++c) {
            a[c] *= k;
            df[c] *= k;
        }
        if (debug)
            df[0] = df[2] = 0.0f;  // light 1 green
    } else if (debug) {
        df[1] = df[2] = 0.0f;  // light 0 red
    }
    // In debug mode ambient and specular go black, so what is seen on a model is the red or green
    // diffuse part alone, showing where each light falls.
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float ambient[4] = {a[0], a[1], a[2], 1.0f};
    const float diffuse[4] = {df[0], df[1], df[2], 1.0f};
    const unsigned light = m3dgl::LIGHT0 + (unsigned)i;
    // Lightxv takes 16.16 integers, so the direction passes without conversion to float.
    const int position[4] = {d.x, d.y, d.z, 0};
    gl().Lightxv(light, m3dgl::POSITION, position);
    gl().Lightfv(light, m3dgl::AMBIENT, debug ? black : ambient);
    gl().Lightfv(light, m3dgl::DIFFUSE, diffuse);
    gl().Lightfv(light, m3dgl::SPECULAR, debug ? black : diffuse);
}

// Gives two vectors square to d and to each other; first is the cross product of second and d.
// They are not normalised: for a unit d both have the length of its horizontal part, so d = (0.6,
// 0.8, 0) gives (-0.48, 0.36, 0) and (0, 0, 0.6), each 0.6 long. A vertical d gives two zero
// vectors.
void CAnimationManager::computeRightAndUp(const GLTvec3D& d, GLTvec3D& first, GLTvec3D& second)
{
    first.x = WNeg(GLTMul(d.x, d.y));
    first.y = WAdd(GLTMul(d.x, d.x), GLTMul(d.z, d.z));
    first.z = WNeg(GLTMul(d.z, d.y));
    second.x = WNeg(d.z);
    second.y = 0;
    second.z = d.x;
}

// The arguments are indices of tuning variables, not colours, so the result of choosePlayerAmbient
// has the right form for the first one.
void CAnimationManager::SetupMaterial(int ambientVar, int diffuseVar, int specularVar, int shininessVar)
{
    MaterialColour(m3dgl::AMBIENT, Var(ambientVar));
    MaterialColour(m3dgl::DIFFUSE, Var(diffuseVar));
    const float none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Material state persists in GL, so without this the emission of the fixed lights would carry
    // over when the light mode changes.
    gl().Materialfv(m3dgl::FRONT_AND_BACK, m3dgl::EMISSION, none);
    MaterialColour(m3dgl::SPECULAR, Var(specularVar));
    // The variable holds tenths: 50 gives an exponent of 5.
    gl().Materialf(m3dgl::FRONT_AND_BACK, m3dgl::SHININESS, (float)Var(shininessVar) * 0.1f);
}

// Returns the index of a variable, not its value. A replay decides first, whatever the camera
// mode.
int CAnimationManager::choosePlayerAmbient()
{
    if (LightShadowReplay())
        return VAR_AMBIENT_REPLAY;
    switch (LightShadowCameraMode()) {
    case 6:   // close-up of a player
    case 7:   // the referee's card
    case 12:  // coach interaction
    case 13:  // coach preparation
    case 15:  // a card during coach interaction
    case 16:  // reposition close-ups
    case 17:  // substitution
        return VAR_AMBIENT_REPLAY;
    default:
        return VAR_AMBIENT;
    }
}

void CAnimationManager::displayAxises(int len)
{
    // The vertices are read as 16.16, so a len of 0x10000 draws axes one unit long: x red, y
    // green, z blue.
    const int32_t lines[3][6] = {{0, 0, 0, len, 0, 0}, {0, 0, 0, 0, len, 0}, {0, 0, 0, 0, 0, len}};
    const float colours[3][3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    gl().Disable(m3dgl::TEXTURE_2D);
    gl().Disable(m3dgl::LIGHTING);
    gl().LineWidth(3.0f);
    for (int a = 0; a < 3; ++a) {
        gl().Color4f(colours[a][0], colours[a][1], colours[a][2], 1.0f);
        gl().VertexPointer(3, m3dgl::FIXED, 0, lines[a]);
        gl().DrawArrays(m3dgl::LINES, 0, 2);
    }
    gl().LineWidth(1.0f);
    // Lighting and texturing are switched on whatever they were before, so call this where both
    // are meant to be on. The vertex pointer still refers to a local array and has to be set again
    // before the next draw.
    gl().Enable(m3dgl::LIGHTING);
    gl().Enable(m3dgl::TEXTURE_2D);
}

void CAnimationManager::displayVectorx(const GLTvec3D& p, const GLTvec3D& q, float r, float g, float b)
{
    // q is an offset from p, not an end point: p = (1, 0, 0) and q = (0, 2, 0) draw a line to (1,
    // 2, 0).
    const int32_t line[6] = {p.x, p.y, p.z, WAdd(p.x, q.x), WAdd(p.y, q.y), WAdd(p.z, q.z)};
    gl().Disable(m3dgl::TEXTURE_2D);
    gl().Disable(m3dgl::LIGHTING);
    gl().LineWidth(3.0f);
    gl().Color4f(r, g, b, 1.0f);
    gl().VertexPointer(3, m3dgl::FIXED, 0, line);
    gl().DrawArrays(m3dgl::LINES, 0, 2);
    gl().LineWidth(1.0f);
    gl().Enable(m3dgl::LIGHTING);
    gl().Enable(m3dgl::TEXTURE_2D);
}
