#pragma once
// GLSL ES 3.00 sources of the renderer's programs. Each is compiled behind a "#version 300 es"
// line and any defines (see GlProgram::Build).

namespace engine::shaders {

// Per vertex: position, normal, uv, colour. Per instance: model matrix (4 columns), colour,
// emission (rgb) with the unlit flag in alpha. Lighting is done per vertex (Lambert plus a
// little Blinn specular): software rasterisers are fill-bound, and our low-poly look does not
// need per-pixel light. Compiled twice, with and without TEXTURED, so untextured surfaces
// skip the texture fetch.
//
// uDim and uDimColor, in every program: a screen-wide backdrop the overlay folds into what lies
// under it (gl_draw2d.h) instead of blending a full screen: each colour c becomes
// c * (1 - uDim) + uDimColor, which gives the same picture, since blending is linear. Applied
// per vertex where the colour allows it, so it costs nothing per pixel. 0 and 0 leave colours
// as they are.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uDim;
uniform vec3 uDimColor;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUV;
out vec3 vAdd;  // added after the texture's colour
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec4 base = aColor * iColor;
    vec3 add;
    if (iEmission.a > 0.5) {
        vColor = base;
        add = iEmission.rgb;
    } else {
        mat3 m = mat3(model);
        // For a rotation times a scale, m * (n / s^2) is the inverse-transpose normal.
        vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
        vec3 toLight = -uLightDirection;
        float diffuse = max(dot(n, toLight), 0.0);
        vec3 toEye = normalize(uCameraPosition - world.xyz);
        // Specular power 24 by squaring (pow costs exp + log per vertex on software GL).
        float h = max(dot(n, normalize(toLight + toEye)), 0.0);
        float h2 = h * h;
        float h8 = h2 * h2 * h2 * h2;
        float specular = h8 * h8 * h8 * 0.12 * step(0.0001, diffuse);
        vColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
        add = uLightColor * specular + iEmission.rgb;
    }
    float keep = 1.0 - uDim;
#ifdef TEXTURED
    vUV = aUV;
    vColor.rgb *= keep;
    vAdd = add * keep + uDimColor;
#else
    // Untextured: the sum is made here, so each pixel interpolates one colour, not two.
    vColor.rgb = (vColor.rgb + add) * keep + uDimColor;
#endif
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision mediump float;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUV;
in vec3 vAdd;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = texture(uTexture, vUV) * vColor;
    fragColor = vec4(c.rgb + vAdd, c.a);
#else
    fragColor = vColor;
#endif
}
)";

// The silhouette hull: vertices pushed out from the mesh centre by a fixed number of pixels
// (colour in iColor, width in pixels in iEmission.x).
inline constexpr const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform float uWorldPerPixelAtUnitDistance;
uniform float uDim;
uniform vec3 uDimColor;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 out_ = mat3(model) * aPosition;
    if (dot(out_, out_) < 1e-8) out_ = mat3(model) * aNormal;
    float distance = length(world.xyz - uCameraPosition);
    world.xyz += normalize(out_) * iEmission.x * uWorldPerPixelAtUnitDistance * distance;
    vColor = vec4(iColor.rgb * (1.0 - uDim) + uDimColor, iColor.a);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kFlatFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Textured, coloured triangles: overlay, particles and world text.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
uniform float uDim;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = vec4(aColor.rgb * (1.0 - uDim), aColor.a);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kSpriteFragment = R"(
precision mediump float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uDimColor;  // added here: a textured colour cannot take it per vertex
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUV) * vColor;
    fragColor.rgb += uDimColor;
}
)";

}  // namespace engine::shaders
