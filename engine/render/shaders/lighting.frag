// Lit primary colour of a fragment: the interpolated vertex colours (the
// back colour for back faces with the two-sided model), or the per-fragment
// equation.

#if LIGHTING_HINT == 4354
// lightingPerFragment.frag
vec4 perFragmentLighting();
#elif LIGHT_MODEL_TWO_SIDE_ENABLED
varying vec4 v_backColor;
#endif

vec4 lightingColor()
{
#if LIGHTING_HINT == 4354
    return perFragmentLighting();
#elif LIGHT_MODEL_TWO_SIDE_ENABLED
    return gl_FrontFacing ? v_color : v_backColor;
#else
    return v_color;
#endif
}
