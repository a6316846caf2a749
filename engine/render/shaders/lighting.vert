// Lighting in the vertex stage: the light and material uniforms and the
// GL ES 1.1 lighting equation, used per vertex (the per-fragment path runs
// the same equation in lightingPerFragment.frag).

#if LIGHTING_HINT != 4354

struct Light {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 position;              // eye space; w = 0 for a directional light
    vec3 spotDirection;         // eye space
    float spotExponent;
    float spotCutoffAngleCos;   // -1 for no spot cone
    float constantAttenuation;
    float linearAttenuation;
    float quadraticAttenuation;
};

struct Material {
    vec4 ambient;
    vec4 diffuse;
    vec4 specular;
    vec4 emission;
    float shininess;
};

#if LIGHT0_ENABLED
uniform Light u_light0;
#endif
#if LIGHT1_ENABLED
uniform Light u_light1;
#endif
#if LIGHT2_ENABLED
uniform Light u_light2;
#endif
uniform Material u_material;
uniform vec4 u_globalAmbientColor;

#if LIGHT_MODEL_TWO_SIDE_ENABLED
varying vec4 v_backColor;
#endif

// Colour one light adds at a point with normal n seen from viewDirection.
vec3 lightContribution(Light light, vec3 eyePosition, vec3 n, vec3 viewDirection)
{
    vec3 l;
    float factor = 1.0;
    if (light.position.w != 0.0) {
        vec3 d = light.position.xyz / light.position.w - eyePosition;
        float distance = length(d);
        l = d / distance;
        factor = 1.0 / (light.constantAttenuation + light.linearAttenuation * distance +
                        light.quadraticAttenuation * distance * distance);
    } else {
        l = normalize(light.position.xyz);
    }
    if (light.spotCutoffAngleCos != -1.0) {
        float s = dot(-l, normalize(light.spotDirection));
        if (s < light.spotCutoffAngleCos)
            factor = 0.0;
        else if (light.spotExponent != 0.0)
            factor *= pow(max(s, 0.0), light.spotExponent);
    }
    float nDotL = dot(n, l);
    vec3 color = light.ambient.rgb * u_material.ambient.rgb;
    if (nDotL > 0.0) {
        color += nDotL * light.diffuse.rgb * u_material.diffuse.rgb;
        float nDotH = max(dot(n, normalize(l + normalize(viewDirection))), 0.0);
        float specular = u_material.shininess != 0.0 ? pow(nDotH, u_material.shininess) : 1.0;
        color += specular * light.specular.rgb * u_material.specular.rgb;
    }
    return factor * color;
}

vec4 lightingEquation(vec3 eyePosition, vec3 n, vec3 viewDirection)
{
    vec3 color = u_material.emission.rgb + u_material.ambient.rgb * u_globalAmbientColor.rgb;
#if LIGHT0_ENABLED
    color += lightContribution(u_light0, eyePosition, n, viewDirection);
#endif
#if LIGHT1_ENABLED
    color += lightContribution(u_light1, eyePosition, n, viewDirection);
#endif
#if LIGHT2_ENABLED
    color += lightContribution(u_light2, eyePosition, n, viewDirection);
#endif
    return clamp(vec4(color, u_material.diffuse.a), 0.0, 1.0);
}

void lightVertexPerVertex(vec3 eyePosition, vec3 normal, vec3 viewDirection)
{
    v_color = lightingEquation(eyePosition, normal, viewDirection);
#if LIGHT_MODEL_TWO_SIDE_ENABLED
    v_backColor = lightingEquation(eyePosition, -normal, viewDirection);
#endif
}

#endif
