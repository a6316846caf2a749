// Texture coordinates: each unit with a coordinate array passes its
// coordinates on, through its texture matrix when that is in use
// (texture0.vert, texture1.vert, texture2.vert).

#if TEXCOORD0_ENABLED
void computeTexCoord0();
#endif
#if TEXCOORD1_ENABLED
void computeTexCoord1();
#endif
#if TEXCOORD2_ENABLED
void computeTexCoord2();
#endif

void computeTexCoords()
{
#if TEXCOORD0_ENABLED
    computeTexCoord0();
#endif
#if TEXCOORD1_ENABLED
    computeTexCoord1();
#endif
#if TEXCOORD2_ENABLED
    computeTexCoord2();
#endif
}
