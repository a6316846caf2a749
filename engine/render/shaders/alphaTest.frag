// Alpha test: compares the fragment's alpha with the reference value by the
// GL ES 1.1 comparison function ALPHA_FUNC.

uniform float u_alphaFuncValue;

bool alphaTestPasses(float alpha)
{
#if ALPHA_FUNC == 512
    return false;
#elif ALPHA_FUNC == 513
    return alpha < u_alphaFuncValue;
#elif ALPHA_FUNC == 514
    return alpha == u_alphaFuncValue;
#elif ALPHA_FUNC == 515
    return alpha <= u_alphaFuncValue;
#elif ALPHA_FUNC == 516
    return alpha > u_alphaFuncValue;
#elif ALPHA_FUNC == 517
    return alpha != u_alphaFuncValue;
#elif ALPHA_FUNC == 518
    return alpha >= u_alphaFuncValue;
#else
    return true;
#endif
}
