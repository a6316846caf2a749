// Texture units in the fragment stage: every enabled unit samples its
// texture first (a combiner may read another unit's texel), then the units
// apply their texture environments in order, each to the result of the one
// before, starting from the primary colour.

// Texel of each unit for this fragment (white for a unit that is off).
vec4 g_texel0 = vec4(1.0);
vec4 g_texel1 = vec4(1.0);
vec4 g_texel2 = vec4(1.0);

#if TEXTURE0_ENABLED
vec4 sampleTexture0();
vec4 applyTexture0(vec4 previous, vec4 primary);
#endif
#if TEXTURE1_ENABLED
vec4 sampleTexture1();
vec4 applyTexture1(vec4 previous, vec4 primary);
#endif
#if TEXTURE2_ENABLED
vec4 sampleTexture2();
vec4 applyTexture2(vec4 previous, vec4 primary);
#endif

// Combiner argument source: a texture unit's texel, GL_CONSTANT (34166),
// GL_PRIMARY_COLOR (34167) or GL_PREVIOUS (34168). An unknown source reads
// the unit's own texel.
vec4 envSource(int source, vec4 own, vec4 previous, vec4 primary, vec4 constant)
{
    if (source == 34166)
        return constant;
    if (source == 34167)
        return primary;
    if (source == 34168)
        return previous;
    if (source == 0)
        return g_texel0;
    if (source == 1)
        return g_texel1;
    if (source == 2)
        return g_texel2;
    return own;
}

// Combiner operands: GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA (768 to 771).
vec3 envOperandRGB(int operand, vec4 v)
{
    if (operand == 769)
        return vec3(1.0) - v.rgb;
    if (operand == 770)
        return vec3(v.a);
    if (operand == 771)
        return vec3(1.0 - v.a);
    return v.rgb;
}

float envOperandAlpha(int operand, vec4 v)
{
    if (operand == 771 || operand == 769)
        return 1.0 - v.a;
    return v.a;
}

// Combiner functions: GL_REPLACE 7681, GL_MODULATE 8448, GL_ADD 260,
// GL_ADD_SIGNED 34164, GL_INTERPOLATE 34165, GL_SUBTRACT 34023,
// GL_DOT3_RGB 34478, GL_DOT3_RGBA 34479.
vec3 combineRGB(int function, vec3 a0, vec3 a1, vec3 a2)
{
    if (function == 7681)
        return a0;
    if (function == 260)
        return a0 + a1;
    if (function == 34164)
        return a0 + a1 - 0.5;
    if (function == 34165)
        return a0 * a2 + a1 * (vec3(1.0) - a2);
    if (function == 34023)
        return a0 - a1;
    if (function == 34478 || function == 34479)
        return vec3(4.0 * dot(a0 - 0.5, a1 - 0.5));
    return a0 * a1;
}

float combineAlpha(int function, float a0, float a1, float a2)
{
    if (function == 7681)
        return a0;
    if (function == 260)
        return a0 + a1;
    if (function == 34164)
        return a0 + a1 - 0.5;
    if (function == 34165)
        return a0 * a2 + a1 * (1.0 - a2);
    if (function == 34023)
        return a0 - a1;
    return a0 * a1;
}

vec4 applyTextures(vec4 primary)
{
#if TEXTURE0_ENABLED
    g_texel0 = sampleTexture0();
#endif
#if TEXTURE1_ENABLED
    g_texel1 = sampleTexture1();
#endif
#if TEXTURE2_ENABLED
    g_texel2 = sampleTexture2();
#endif
    vec4 color = primary;
#if TEXTURE0_ENABLED
    color = applyTexture0(color, primary);
#endif
#if TEXTURE1_ENABLED
    color = applyTexture1(color, primary);
#endif
#if TEXTURE2_ENABLED
    color = applyTexture2(color, primary);
#endif
    return color;
}
