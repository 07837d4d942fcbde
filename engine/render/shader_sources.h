// The renderer's shader bodies (no version line; see Shader.cpp). Attribute locations are fixed:
// 0 position, 1 normal, 2..5 instance matrix columns, 6 instance colour; the UI uses 0..3 itself.
#pragma once

namespace wg::shaders {

// The mesh shaders start with one of these: boxes on 8 corners take each face's colour from the
// last vertex of its triangles (see MeshBuilder::cornerBox); round meshes blend their normals.
inline constexpr const char* kFlatColour = "#define COLOUR flat\n";
// COLOUR expands to nothing here, which leaves GLSL's default smooth interpolation on vColor. One
// of the two defines has to stand before both mesh stages, or the word COLOUR itself reaches the
// GLSL compiler.
inline constexpr const char* kBlendedColour = "#define COLOUR\n";

// Lights per vertex. uLightDir is the way the light travels, hence the minus, and must be unit
// length because just n is normalised. With colour 0.5, ambient 0.2, light 1 and a dot of 0.5, lit
// is 0.5 * 0.7 = 0.35; uUnlit at 1 gives back the plain 0.5.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iCol0;
layout(location = 3) in vec4 iCol1;
layout(location = 4) in vec4 iCol2;
layout(location = 5) in vec4 iCol3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
COLOUR out vec4 vColor;
void main() {
    mat4 model = mat4(iCol0, iCol1, iCol2, iCol3);
    vec3 n = normalize(mat3(model) * aNormal);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = iColor.rgb * (uAmbient + uLightColor * diffuse);
    vColor = vec4(mix(lit, iColor.rgb, uUnlit), iColor.a);
    // Matrix times vector twice: a matrix product per vertex would cost the software rasteriser dearly.
    gl_Position = uViewProj * (model * vec4(aPos, 1.0));
}
)";

inline constexpr const char* kMeshFragment = R"(
COLOUR in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Doubling xz turns a mesh spanning -0.5..0.5 into local coordinates -1..1, which the fragment
// stage measures as a radius.
inline constexpr const char* kBlobVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iCol0;
layout(location = 3) in vec4 iCol1;
layout(location = 4) in vec4 iCol2;
layout(location = 5) in vec4 iCol3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vColor;
void main() {
    vLocal = aPos.xz * 2.0;
    vColor = iColor;
    gl_Position = uViewProj * (mat4(iCol0, iCol1, iCol2, iCol3) * vec4(aPos, 1.0));
}
)";

// Alpha is full up to radius 0.35, half at 0.675 and zero from 1.0 on, so the corners of a square
// mesh vanish.
inline constexpr const char* kBlobFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.35, 1.0, r)));
}
)";

// Three vertices without attributes, (-1,-1), (3,-1) and (-1,3), make one triangle covering the
// screen. Depth comes out as 1.0, so against a buffer cleared to 1.0 the depth test must accept
// equal values.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: behind everything drawn
}
)";

// The ray from the pixel's near point to its far point gives the view direction, so no camera
// position is needed. Both branches yield uHorizon at dir.y = 0, which leaves no seam.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExposure;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    fragColor = vec4(c * uExposure, 1.0);
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Mode 0 is plain colour, 1 takes coverage from the font's red channel, 2 tints a sprite; the
// thresholds sit halfway, so interpolation rounding cannot switch branch. The discard limit lies
// below 1/255, the smallest visible 8-bit alpha.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uFont;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (vMode > 1.5) c *= texture(uSprites, vUv);
    else if (vMode > 0.5) c.a *= texture(uFont, vUv).r;
    if (c.a <= 0.003) discard;
    fragColor = c;
}
)";

}  // namespace wg::shaders
