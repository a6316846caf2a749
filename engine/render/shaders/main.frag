// Fragment stage of the fixed-function pipeline: clip planes, the primary
// colour (lit or not), the texture units, fog and the alpha test, in the
// order GL ES 1.1 applies them. The files a variant needs follow this one in
// the same shader and define the functions declared here.

#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

#define TOLVANE_ANY_TEXTURE (TEXTURE0_ENABLED || TEXTURE1_ENABLED || TEXTURE2_ENABLED)
#define TOLVANE_ANY_CLIP_PLANE (CLIP_PLANE0_ENABLED || CLIP_PLANE1_ENABLED || CLIP_PLANE2_ENABLED || CLIP_PLANE3_ENABLED || CLIP_PLANE4_ENABLED || CLIP_PLANE5_ENABLED)

varying vec4 v_color;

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
uniform vec3 u_fogColor;
#if FOG_HINT == 4354
// fog.glsl
float fragmentFogFactor();
#else
varying float v_fogFactor;
#endif
#endif

#if LIGHTING_ENABLED
// lighting.frag
vec4 lightingColor();
#endif
#if TOLVANE_ANY_TEXTURE
// texture.frag
vec4 applyTextures(vec4 primary);
#endif
#if ALPHA_TEST_ENABLED
// alphaTest.frag
bool alphaTestPasses(float alpha);
#endif
#if TOLVANE_ANY_CLIP_PLANE
// clipPlane.frag: discards what lies outside an enabled plane.
void clipFragment();
#endif

void main()
{
#if TOLVANE_ANY_CLIP_PLANE
    clipFragment();
#endif

#if LIGHTING_ENABLED
    vec4 primary = lightingColor();
#else
    vec4 primary = v_color;
#endif
    vec4 color = clamp(primary, 0.0, 1.0);

#if TOLVANE_ANY_TEXTURE
    color = applyTextures(color);
#endif

#if FOG_ENABLED
#if FOG_HINT == 4354
    float f = fragmentFogFactor();
#else
    float f = v_fogFactor;
#endif
    color.rgb = mix(u_fogColor, color.rgb, f);
#endif

#if ALPHA_TEST_ENABLED
    if (!alphaTestPasses(color.a))
        discard;
#endif
    gl_FragColor = color;
}
