// Per-vertex lighting: the colours are computed here and interpolated.

void lightVertex(vec3 eyePosition, vec3 normal, vec3 viewDirection)
{
    lightVertexPerVertex(eyePosition, normal, viewDirection);
}
