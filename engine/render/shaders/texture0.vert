// Texture coordinates of unit 0.

void computeTexCoord0()
{
#if TEXTURE0_MATRIX_ENABLED
    v_texCoord0 = u_texture0Matrix * a_texCoord0;
#else
    v_texCoord0 = a_texCoord0;
#endif
}
