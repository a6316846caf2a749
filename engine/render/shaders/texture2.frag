// Texture unit 2: samples its texture and applies its texture environment
// (GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND, GL_ADD or GL_COMBINE) by the
// GL ES 1.1 rules for the texture's internal format TEXTURE2_FORMAT.

#if TEXCOORD2_ENABLED
varying vec4 v_texCoord2;
#endif
uniform sampler2D u_texture2Sampler;
uniform vec4 u_texture2EnvColor;
uniform float u_texture2EnvRGBScale;
uniform float u_texture2EnvAlphaScale;
uniform float u_texture2EnvBlurAmount;

// Format classes: alpha only (GL_ALPHA), colour without alpha (GL_RGB,
// GL_LUMINANCE and the compressed and paletted formats without alpha), or
// colour with alpha (everything else, GL_RGBA among them).
#if TEXTURE2_FORMAT == 6406
#define TEXTURE2_ALPHA_ONLY 1
#else
#define TEXTURE2_ALPHA_ONLY 0
#endif
#if TEXTURE2_FORMAT == 6407 || TEXTURE2_FORMAT == 6409 || TEXTURE2_FORMAT == 35840 || TEXTURE2_FORMAT == 35841 || TEXTURE2_FORMAT == 36196 || TEXTURE2_FORMAT == 35728 || TEXTURE2_FORMAT == 35730 || TEXTURE2_FORMAT == 35733 || TEXTURE2_FORMAT == 35735
#define TEXTURE2_NO_ALPHA 1
#else
#define TEXTURE2_NO_ALPHA 0
#endif

vec4 sampleTexture2()
{
#if TEXCOORD2_ENABLED
    vec2 uv = v_texCoord2.xy / v_texCoord2.w;
#else
    vec2 uv = vec2(0.0);
#endif
    vec4 texel = texture2D(u_texture2Sampler, uv);
#if TEXTURE_BLUR_ENABLED
    if (u_texture2EnvBlurAmount > 0.0) {
        // Blur: the texel averaged with four neighbours at the blur distance.
        float d = u_texture2EnvBlurAmount;
        texel += texture2D(u_texture2Sampler, uv + vec2(d, 0.0));
        texel += texture2D(u_texture2Sampler, uv - vec2(d, 0.0));
        texel += texture2D(u_texture2Sampler, uv + vec2(0.0, d));
        texel += texture2D(u_texture2Sampler, uv - vec2(0.0, d));
        texel *= 0.2;
    }
#endif
    return texel;
}

vec4 applyTexture2(vec4 previous, vec4 primary)
{
    vec4 s = g_texel2;
    vec4 c = u_texture2EnvColor;
    vec4 result = previous;
#if TEXTURE2_ENV_MODE == 7681
    // GL_REPLACE
#if TEXTURE2_ALPHA_ONLY
    result = vec4(previous.rgb, s.a);
#elif TEXTURE2_NO_ALPHA
    result = vec4(s.rgb, previous.a);
#else
    result = s;
#endif
#elif TEXTURE2_ENV_MODE == 8448
    // GL_MODULATE
#if TEXTURE2_ALPHA_ONLY
    result = vec4(previous.rgb, previous.a * s.a);
#elif TEXTURE2_NO_ALPHA
    result = vec4(previous.rgb * s.rgb, previous.a);
#else
    result = previous * s;
#endif
#elif TEXTURE2_ENV_MODE == 8449
    // GL_DECAL (defined for colour formats only)
#if TEXTURE2_NO_ALPHA
    result = vec4(s.rgb, previous.a);
#elif !TEXTURE2_ALPHA_ONLY
    result = vec4(mix(previous.rgb, s.rgb, s.a), previous.a);
#endif
#elif TEXTURE2_ENV_MODE == 3042
    // GL_BLEND
#if TEXTURE2_ALPHA_ONLY
    result = vec4(previous.rgb, previous.a * s.a);
#elif TEXTURE2_NO_ALPHA
    result = vec4(mix(previous.rgb, c.rgb, s.rgb), previous.a);
#else
    result = vec4(mix(previous.rgb, c.rgb, s.rgb), previous.a * s.a);
#endif
#elif TEXTURE2_ENV_MODE == 260
    // GL_ADD
#if TEXTURE2_ALPHA_ONLY
    result = vec4(previous.rgb, previous.a * s.a);
#elif TEXTURE2_NO_ALPHA
    result = vec4(previous.rgb + s.rgb, previous.a);
#else
    result = vec4(previous.rgb + s.rgb, previous.a * s.a);
#endif
#elif TEXTURE2_ENV_MODE == 34160
    // GL_COMBINE
    vec4 src0 = envSource(TEXTURE2_ENV_SRC0_RGB, s, previous, primary, c);
    vec4 src1 = envSource(TEXTURE2_ENV_SRC1_RGB, s, previous, primary, c);
    vec4 src2 = envSource(TEXTURE2_ENV_SRC2_RGB, s, previous, primary, c);
    vec3 rgb = combineRGB(TEXTURE2_ENV_COMBINE_RGB,
                          envOperandRGB(TEXTURE2_ENV_OPERAND0_RGB, src0),
                          envOperandRGB(TEXTURE2_ENV_OPERAND1_RGB, src1),
                          envOperandRGB(TEXTURE2_ENV_OPERAND2_RGB, src2));
#if TEXTURE2_ENV_COMBINE_RGB == 34479
    // GL_DOT3_RGBA writes the dot product to alpha as well.
    float alpha = rgb.r;
#else
    vec4 asrc0 = envSource(TEXTURE2_ENV_SRC0_ALPHA, s, previous, primary, c);
    vec4 asrc1 = envSource(TEXTURE2_ENV_SRC1_ALPHA, s, previous, primary, c);
    vec4 asrc2 = envSource(TEXTURE2_ENV_SRC2_ALPHA, s, previous, primary, c);
    float alpha = combineAlpha(TEXTURE2_ENV_COMBINE_ALPHA,
                               envOperandAlpha(TEXTURE2_ENV_OPERAND0_ALPHA, asrc0),
                               envOperandAlpha(TEXTURE2_ENV_OPERAND1_ALPHA, asrc1),
                               envOperandAlpha(TEXTURE2_ENV_OPERAND2_ALPHA, asrc2));
#endif
    result = vec4(rgb * u_texture2EnvRGBScale, alpha * u_texture2EnvAlphaScale);
#endif
    return clamp(result, 0.0, 1.0);
}
