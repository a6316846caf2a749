// Vertex stage of the fixed-function pipeline.
//
// A variant's vertex shader is this file followed by the files its state
// needs (lighting, texture coordinates, clip planes, fog), each preceded by
// its #define lines. Every attribute, uniform and varying of the stage is
// declared here once, and so is every function the other files define.
//
// NON_DIRECTIONAL_LIGHT_ENABLED is not read: light positions are no part of
// the variant key, so positional and directional lights are told apart at
// run time.

#define TOLVANE_VERTEX_STAGE 1

#define TOLVANE_ANY_TEXCOORD (TEXCOORD0_ENABLED || TEXCOORD1_ENABLED || TEXCOORD2_ENABLED)
#define TOLVANE_ANY_CLIP_PLANE (CLIP_PLANE0_ENABLED || CLIP_PLANE1_ENABLED || CLIP_PLANE2_ENABLED || CLIP_PLANE3_ENABLED || CLIP_PLANE4_ENABLED || CLIP_PLANE5_ENABLED)
#define TOLVANE_PER_FRAGMENT_LIGHTING (LIGHTING_ENABLED && LIGHTING_HINT == 4354)
#define TOLVANE_PER_VERTEX_LIGHTING (LIGHTING_ENABLED && LIGHTING_HINT != 4354)
#define TOLVANE_BUMP (TANGENT_ENABLED1 && !LIGHTING_ENABLED)

// ---------------------------------------------------------------- inputs

#if POSITION_ENABLED
attribute vec4 a_position;
#endif
#if NORMAL_ENABLED && (LIGHTING_ENABLED || TANGENT_ENABLED1)
attribute vec3 a_normal;
#endif
#if COLOR_ENABLED
attribute vec4 a_color;
#endif
#if TEXCOORD0_ENABLED
attribute vec4 a_texCoord0;
#endif
#if TEXCOORD1_ENABLED
attribute vec4 a_texCoord1;
#endif
#if TEXCOORD2_ENABLED
attribute vec4 a_texCoord2;
#endif
#if TOLVANE_BUMP
attribute vec3 a_tangent;
#endif

uniform mat4 u_modelViewProjectionMatrix;
uniform mat4 u_modelViewMatrix;
uniform vec4 u_GlobalColor4;

#if LIGHTING_ENABLED
uniform mat3 u_transposeAdjointModelViewMatrix;
uniform float u_rescaleNormalFactor;
#endif
#if TOLVANE_BUMP
uniform vec3 u_LightPosModel;
#endif
#if TEXCOORD0_ENABLED
uniform mat4 u_texture0Matrix;
#endif
#if TEXCOORD1_ENABLED
uniform mat4 u_texture1Matrix;
#endif
#if TEXCOORD2_ENABLED
uniform mat4 u_texture2Matrix;
#endif
#if CLIP_PLANE0_ENABLED
uniform vec4 u_clipPlane0Equation;
#endif
#if CLIP_PLANE1_ENABLED
uniform vec4 u_clipPlane1Equation;
#endif
#if CLIP_PLANE2_ENABLED
uniform vec4 u_clipPlane2Equation;
#endif
#if CLIP_PLANE3_ENABLED
uniform vec4 u_clipPlane3Equation;
#endif
#if CLIP_PLANE4_ENABLED
uniform vec4 u_clipPlane4Equation;
#endif
#if CLIP_PLANE5_ENABLED
uniform vec4 u_clipPlane5Equation;
#endif
#if FOG_ENABLED && FOG_HINT != 4354
uniform float u_fogDensity;
uniform float u_fogStart;
uniform float u_fogEnd;
#endif

// ---------------------------------------------------------------- outputs

// Primary colour: the vertex colour, or the lit front colour.
varying vec4 v_color;
#if TOLVANE_PER_FRAGMENT_LIGHTING
varying vec3 v_eyePosition;
varying vec3 v_eyeNormal;
varying vec3 v_viewDirection;
#endif
#if TEXCOORD0_ENABLED
varying vec4 v_texCoord0;
#endif
#if TEXCOORD1_ENABLED
varying vec4 v_texCoord1;
#endif
#if TEXCOORD2_ENABLED
varying vec4 v_texCoord2;
#endif
#if CLIP_PLANE0_ENABLED
varying float v_clipDistance0;
#endif
#if CLIP_PLANE1_ENABLED
varying float v_clipDistance1;
#endif
#if CLIP_PLANE2_ENABLED
varying float v_clipDistance2;
#endif
#if CLIP_PLANE3_ENABLED
varying float v_clipDistance3;
#endif
#if CLIP_PLANE4_ENABLED
varying float v_clipDistance4;
#endif
#if CLIP_PLANE5_ENABLED
varying float v_clipDistance5;
#endif
#if FOG_ENABLED
#if FOG_HINT == 4354
varying float v_fogDistance;
#else
varying float v_fogFactor;
#endif
#endif

// ---------------------------------------------------------------- functions of the other files

#if TOLVANE_PER_VERTEX_LIGHTING
// lighting.vert: lit colours into v_color (and the back colour).
void lightVertexPerVertex(vec3 eyePosition, vec3 normal, vec3 viewDirection);
#endif
#if LIGHTING_ENABLED && (LIGHTING_HINT == 4353 || LIGHTING_HINT == 4354)
// lightingPerVertex.vert or lightingPerFragment.vert.
void lightVertex(vec3 eyePosition, vec3 normal, vec3 viewDirection);
#endif
#if TOLVANE_ANY_TEXCOORD
// texture.vert
void computeTexCoords();
#endif
#if TOLVANE_ANY_CLIP_PLANE
// clipPlane.vert
void computeClipDistances(vec4 eyePosition);
#endif
#if FOG_ENABLED && FOG_HINT == 4353
// fog.glsl
float fogFactor(float distance);
#endif

#if FOG_ENABLED && FOG_HINT != 4353 && FOG_HINT != 4354
// No fog file is added for this hint: the factor is computed here, per vertex.
float fogFactor(float distance)
{
#if FOG_MODE == 9729
    float f = (u_fogEnd - distance) / (u_fogEnd - u_fogStart);
#elif FOG_MODE == 2049
    float d = u_fogDensity * distance;
    float f = exp(-d * d);
#else
    float f = exp(-u_fogDensity * distance);
#endif
    return clamp(f, 0.0, 1.0);
}
#endif

void main()
{
#if POSITION_ENABLED
    vec4 position = a_position;
#else
    vec4 position = vec4(0.0, 0.0, 0.0, 1.0);
#endif
    vec4 eyePosition = u_modelViewMatrix * position;
    gl_Position = u_modelViewProjectionMatrix * position;
    gl_PointSize = 1.0;

#if COLOR_ENABLED
    v_color = a_color;
#else
    v_color = u_GlobalColor4;
#endif

#if LIGHTING_ENABLED
#if NORMAL_ENABLED
    vec3 normal = u_transposeAdjointModelViewMatrix * a_normal;
#else
    // No normal array: the eye-space normal faces the viewer.
    vec3 normal = vec3(0.0, 0.0, 1.0);
#endif
#if RESCALE_NORMAL_ENABLED
    normal *= u_rescaleNormalFactor;
#endif
#if NORMALIZE_ENABLED
    normal = normalize(normal);
#endif
#if LIGHT_MODEL_LOCAL_VIEWER_ENABLED
    vec3 viewDirection = -eyePosition.xyz;
#else
    vec3 viewDirection = vec3(0.0, 0.0, 1.0);
#endif
#if LIGHTING_HINT == 4353 || LIGHTING_HINT == 4354
    lightVertex(eyePosition.xyz, normal, viewDirection);
#else
    lightVertexPerVertex(eyePosition.xyz, normal, viewDirection);
#endif
#endif

#if TOLVANE_BUMP
    // Light direction in the vertex's tangent space, packed into the
    // primary colour for a GL_DOT3_RGB combiner.
#if NORMAL_ENABLED
    vec3 n = normalize((u_modelViewMatrix * vec4(a_normal, 0.0)).xyz);
#else
    vec3 n = vec3(0.0, 0.0, 1.0);
#endif
    vec3 t = normalize((u_modelViewMatrix * vec4(a_tangent, 0.0)).xyz);
    vec3 b = cross(n, t);
    vec3 l = normalize(u_LightPosModel - eyePosition.xyz);
    v_color = vec4(0.5 + 0.5 * vec3(dot(l, t), dot(l, b), dot(l, n)), 1.0);
#endif

#if TOLVANE_ANY_TEXCOORD
    computeTexCoords();
#endif
#if TOLVANE_ANY_CLIP_PLANE
    computeClipDistances(eyePosition);
#endif
#if FOG_ENABLED
#if FOG_HINT == 4354
    v_fogDistance = abs(eyePosition.z);
#else
    v_fogFactor = fogFactor(abs(eyePosition.z));
#endif
#endif
}
