// Fog factor of the GL ES 1.1 fog modes (FOG_MODE: GL_LINEAR, GL_EXP,
// GL_EXP2) at an eye distance; 1 keeps the colour, 0 gives the fog colour.
// The same file serves both stages: with the hint GL_FASTEST it is part of
// the vertex shader and the factor is interpolated; with GL_NICEST it is
// part of the fragment shader and the factor is computed per fragment.

#ifndef TOLVANE_VERTEX_STAGE
uniform float u_fogDensity;
uniform float u_fogStart;
uniform float u_fogEnd;
varying float v_fogDistance;
#endif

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

#ifndef TOLVANE_VERTEX_STAGE
float fragmentFogFactor()
{
    return fogFactor(v_fogDistance);
}
#endif
