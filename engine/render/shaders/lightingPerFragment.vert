// Per-fragment lighting: the vertex stage only hands over what the equation
// needs; lightingPerFragment.frag evaluates it for every fragment.

void lightVertex(vec3 eyePosition, vec3 normal, vec3 viewDirection)
{
    v_eyePosition = eyePosition;
    v_eyeNormal = normal;
    v_viewDirection = viewDirection;
}
