// Texture coordinates of unit 2.

void computeTexCoord2()
{
#if TEXTURE2_MATRIX_ENABLED
    v_texCoord2 = u_texture2Matrix * a_texCoord2;
#else
    v_texCoord2 = a_texCoord2;
#endif
}
