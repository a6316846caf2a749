// Clip planes, vertex part: the signed distance of the vertex to each
// enabled plane (eye-space equations), interpolated for the fragment test.

void computeClipDistances(vec4 eyePosition)
{
#if CLIP_PLANE0_ENABLED
    v_clipDistance0 = dot(u_clipPlane0Equation, eyePosition);
#endif
#if CLIP_PLANE1_ENABLED
    v_clipDistance1 = dot(u_clipPlane1Equation, eyePosition);
#endif
#if CLIP_PLANE2_ENABLED
    v_clipDistance2 = dot(u_clipPlane2Equation, eyePosition);
#endif
#if CLIP_PLANE3_ENABLED
    v_clipDistance3 = dot(u_clipPlane3Equation, eyePosition);
#endif
#if CLIP_PLANE4_ENABLED
    v_clipDistance4 = dot(u_clipPlane4Equation, eyePosition);
#endif
#if CLIP_PLANE5_ENABLED
    v_clipDistance5 = dot(u_clipPlane5Equation, eyePosition);
#endif
}
