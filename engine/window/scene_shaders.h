/*
 * Holds two shader programs: one lights instanced meshes and fades them into fog, the other paints
 * a three-colour gradient along view rays rebuilt from clip coordinates. The C++ side finds
 * uniforms by name and attributes by slot, so both must change together; the model matrix takes
 * slots 3 to 6.
 */
#pragma once
// GLSL sources of the 3D pass: lit meshes and the gradient sky.
namespace engine::gl {

// With scale (2, 1, 1) the normal's x is divided by 4 and multiplied by 2, so it is halved. The
// 1e-8 floor avoids dividing by a zero scale.
inline constexpr const char* kMeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of rotation x scale is the model matrix over the squared scales, which
    // is exact without shear and far cheaper than inverse() per vertex.
    mat3 m = mat3(aModel);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// The light direction is the way light travels, hence the minus. With fog from 10 to 50, distance
// 20 keeps 30 / 40 = 0.75 of the surface colour. Unlit surfaces skip lighting, emissive and fog.
inline constexpr const char* kMeshFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;      // rgb, and 1 when fog is on
uniform vec2 uFogRange; // start, end
uniform int uUnlit;
out vec4 fragColor;
void main() {
    // Texture rows are stored top first, so v = 0 is the bottom row of the image.
    vec4 albedo = uColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    vec3 color = albedo.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, -uLightDirection), 0.0);
        color = albedo.rgb * (uAmbient + uLightColor * diffuse) + uEmissive;
        if (uFog.a > 0.5) {
            float d = distance(vWorld, uCameraPosition);
            float keep = clamp((uFogRange.y - d) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
            color = mix(uFog.rgb, color, keep);
        }
    }
    fragColor = vec4(color, albedo.a);
}
)";

// Vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3); the parts outside the viewport are
// clipped.
inline constexpr const char* kSkyVertexShader = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle covering the viewport, at the far plane.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Splitting by sign keeps the base of pow() non-negative, as GLSL requires. At h = 0.25 and
// exponent 0.5 the mix is half horizon, half top.
inline constexpr const char* kSkyFragmentShader = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;  // tan of half the horizontal and vertical field of view
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + uRight * vNdc.x * uTanHalf.x + uUp * vNdc.y * uTanHalf.y);
    float h = d.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, uExponent)) : mix(uHorizon, uBottom, pow(-h, uExponent));
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace engine::gl
