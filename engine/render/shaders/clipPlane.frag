// Clip planes, fragment part: a fragment with a negative distance to an
// enabled plane lies outside its half-space and is discarded.

void clipFragment()
{
#if CLIP_PLANE0_ENABLED
    if (v_clipDistance0 < 0.0)
        discard;
#endif
#if CLIP_PLANE1_ENABLED
    if (v_clipDistance1 < 0.0)
        discard;
#endif
#if CLIP_PLANE2_ENABLED
    if (v_clipDistance2 < 0.0)
        discard;
#endif
#if CLIP_PLANE3_ENABLED
    if (v_clipDistance3 < 0.0)
        discard;
#endif
#if CLIP_PLANE4_ENABLED
    if (v_clipDistance4 < 0.0)
        discard;
#endif
#if CLIP_PLANE5_ENABLED
    if (v_clipDistance5 < 0.0)
        discard;
#endif
}
