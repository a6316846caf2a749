// Texture unit 0: samples its texture and applies its texture environment
// (GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND, GL_ADD or GL_COMBINE) by the
// GL ES 1.1 rules for the texture's internal format TEXTURE0_FORMAT.

#if TEXCOORD0_ENABLED
varying vec4 v_texCoord0;
#endif
uniform sampler2D u_texture0Sampler;
uniform vec4 u_texture0EnvColor;
uniform float u_texture0EnvRGBScale;
uniform float u_texture0EnvAlphaScale;
uniform float u_texture0EnvBlurAmount;

// Format classes: alpha only (GL_ALPHA), colour without alpha (GL_RGB,
// GL_LUMINANCE and the compressed and paletted formats without alpha), or
// colour with alpha (everything else, GL_RGBA among them).
#if TEXTURE0_FORMAT == 6406
#define TEXTURE0_ALPHA_ONLY 1
#else
#define TEXTURE0_ALPHA_ONLY 0
#endif
#if TEXTURE0_FORMAT == 6407 || TEXTURE0_FORMAT == 6409 || TEXTURE0_FORMAT == 35840 || TEXTURE0_FORMAT == 35841 || TEXTURE0_FORMAT == 36196 || TEXTURE0_FORMAT == 35728 || TEXTURE0_FORMAT == 35730 || TEXTURE0_FORMAT == 35733 || TEXTURE0_FORMAT == 35735
#define TEXTURE0_NO_ALPHA 1
#else
#define TEXTURE0_NO_ALPHA 0
#endif

vec4 sampleTexture0()
{
#if TEXCOORD0_ENABLED
    vec2 uv = v_texCoord0.xy / v_texCoord0.w;
#else
    vec2 uv = vec2(0.0);
#endif
    vec4 texel = texture2D(u_texture0Sampler, uv);
#if TEXTURE_BLUR_ENABLED
    if (u_texture0EnvBlurAmount > 0.0) {
        // Blur: the texel averaged with four neighbours at the blur distance.
        float d = u_texture0EnvBlurAmount;
        texel += texture2D(u_texture0Sampler, uv + vec2(d, 0.0));
        texel += texture2D(u_texture0Sampler, uv - vec2(d, 0.0));
        texel += texture2D(u_texture0Sampler, uv + vec2(0.0, d));
        texel += texture2D(u_texture0Sampler, uv - vec2(0.0, d));
        texel *= 0.2;
    }
#endif
    return texel;
}

vec4 applyTexture0(vec4 previous, vec4 primary)
{
    vec4 s = g_texel0;
    vec4 c = u_texture0EnvColor;
    vec4 result = previous;
#if TEXTURE0_ENV_MODE == 7681
    // GL_REPLACE
#if TEXTURE0_ALPHA_ONLY
    result = vec4(previous.rgb, s.a);
#elif TEXTURE0_NO_ALPHA
    result = vec4(s.rgb, previous.a);
#else
    result = s;
#endif
#elif TEXTURE0_ENV_MODE == 8448
    // GL_MODULATE
#if TEXTURE0_ALPHA_ONLY
    result = vec4(previous.rgb, previous.a * s.a);
#elif TEXTURE0_NO_ALPHA
    result = vec4(previous.rgb * s.rgb, previous.a);
#else
    result = previous * s;
#endif
#elif TEXTURE0_ENV_MODE == 8449
    // GL_DECAL (defined for colour formats only)
#if TEXTURE0_NO_ALPHA
    result = vec4(s.rgb, previous.a);
#elif !TEXTURE0_ALPHA_ONLY
    result = vec4(mix(previous.rgb, s.rgb, s.a), previous.a);
#endif
#elif TEXTURE0_ENV_MODE == 3042
    // GL_BLEND
#if TEXTURE0_ALPHA_ONLY
    result = vec4(previous.rgb, previous.a * s.a);
#elif TEXTURE0_NO_ALPHA
    result = vec4(mix(previous.rgb, c.rgb, s.rgb), previous.a);
#else
    result = vec4(mix(previous.rgb, c.rgb, s.rgb), previous.a * s.a);
#endif
#elif TEXTURE0_ENV_MODE == 260
    // GL_ADD
#if TEXTURE0_ALPHA_ONLY
    result = vec4(previous.rgb, previous.a * s.a);
#elif TEXTURE0_NO_ALPHA
    result = vec4(previous.rgb + s.rgb, previous.a);
#else
    result = vec4(previous.rgb + s.rgb, previous.a * s.a);
#endif
#elif TEXTURE0_ENV_MODE == 34160
    // GL_COMBINE
    vec4 src0 = envSource(TEXTURE0_ENV_SRC0_RGB, s, previous, primary, c);
    vec4 src1 = envSource(TEXTURE0_ENV_SRC1_RGB, s, previous, primary, c);
    vec4 src2 = envSource(TEXTURE0_ENV_SRC2_RGB, s, previous, primary, c);
    vec3 rgb = combineRGB(TEXTURE0_ENV_COMBINE_RGB,
                          envOperandRGB(TEXTURE0_ENV_OPERAND0_RGB, src0),
                          envOperandRGB(TEXTURE0_ENV_OPERAND1_RGB, src1),
                          envOperandRGB(TEXTURE0_ENV_OPERAND2_RGB, src2));
#if TEXTURE0_ENV_COMBINE_RGB == 34479
    // GL_DOT3_RGBA writes the dot product to alpha as well.
    float alpha = rgb.r;
#else
    vec4 asrc0 = envSource(TEXTURE0_ENV_SRC0_ALPHA, s, previous, primary, c);
    vec4 asrc1 = envSource(TEXTURE0_ENV_SRC1_ALPHA, s, previous, primary, c);
    vec4 asrc2 = envSource(TEXTURE0_ENV_SRC2_ALPHA, s, previous, primary, c);
    float alpha = combineAlpha(TEXTURE0_ENV_COMBINE_ALPHA,
                               envOperandAlpha(TEXTURE0_ENV_OPERAND0_ALPHA, asrc0),
                               envOperandAlpha(TEXTURE0_ENV_OPERAND1_ALPHA, asrc1),
                               envOperandAlpha(TEXTURE0_ENV_OPERAND2_ALPHA, asrc2));
#endif
    result = vec4(rgb * u_texture0EnvRGBScale, alpha * u_texture0EnvAlphaScale);
#endif
#ifdef GLOOM_ENABLE
#if GLOOM_ENABLE
    // Gloom: the dimmer, slightly blue light of a late match.
    result.rgb *= vec3(0.72, 0.72, 0.8);
#endif
#endif
    return clamp(result, 0.0, 1.0);
}
