// Texture coordinates of unit 1.

void computeTexCoord1()
{
#if TEXTURE1_MATRIX_ENABLED
    v_texCoord1 = u_texture1Matrix * a_texCoord1;
#else
    v_texCoord1 = a_texCoord1;
#endif
}
