/*
 * Holds the GLSL sources of the renderer as string constants: meshes, sky, blob shadows, sea,
 * full-screen passes and UI. The sources have no #version line of their own, so the text from
 * Prelude has to come first when one is compiled. A vertex shader's out variables must match the
 * in variables of the fragment shader linked with it, in name and type, and the layout locations
 * fix which attribute slot feeds which input. Some vertex shaders serve more than one fragment
 * shader: the flat sea reads only vWorld, which kSeaVertex writes, and the copy and blur passes
 * both take vUv from kFullscreenVertex.
 */
#include "platform/render/shaders.h"

namespace engine::shaders {

// The result is a string literal, so it lives as long as the program and must not be freed. It has
// to stand at the very start of the joined source, since GLSL accepts nothing but comments and
// white space before #version, and its closing newline keeps that directive on a line of its own.
const char* Prelude(bool gles) {
    // OpenGL ES gives fragment shaders no default precision for float, so without the highp line
    // those here would not compile. The int line lifts the fragment default of mediump. Desktop
    // GLSL needs neither, and both branches accept the in, out and layout syntax used below.
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                : "#version 330 core\n";
}

// ---- lit low-poly meshes, instanced -------------------------------------------------------
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aStretch;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in float iStretch;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 local = aPosition + vec3(0.0, aStretch * iStretch, 0.0);
    vec4 world = model * vec4(local, 1.0);
    // Rotation and scale only: the inverse transpose is the matrix over the squared scales.
    vec3 scale2 = max(vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                           dot(model[2].xyz, model[2].xyz)), vec3(1e-8));
    vNormal = mat3(model) * (aNormal / scale2);
    vWorld = world.xyz;
    vColor = iColor;
    gl_Position = uViewProj * world;
}
)";

// The normal is normalised here because the vertex stage leaves it scaled and interpolation
// changes its length. uSunDir points the way the light travels, so toSun is its negative. The
// wrapped term reaches 0 only where dot(n, toSun) falls to -0.3; a face side-on to the sun still
// gets 0.3 / 1.3, about 0.23. The ambient runs from ground to sky colour as n.y goes from -1 to 1,
// and the rim adds at most 0.18 of the sky ambient at grazing angles. uFog holds the distances
// where fog starts and is full; smoothstep needs the first to be the smaller.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toSun = -normalize(uSunDir);
    // Wrapped diffuse keeps the shadow side soft; a hemisphere ambient tints it cool.
    float wrap = clamp((dot(n, toSun) + 0.3) / 1.3, 0.0, 1.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 viewDir = normalize(uEye - vWorld);
    float rim = pow(1.0 - max(dot(n, viewDir), 0.0), 3.0) * 0.18;
    vec3 color = vColor.rgb * (ambient * 0.62 + uSunColor * wrap * 0.55) + rim * uSkyAmbient;
    float fog = smoothstep(uFog.x, uFog.y, length(uEye - vWorld));
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// ---- sky gradient behind everything --------------------------------------------------------
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// vNdc comes from one oversized triangle: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3), so no vertex attributes are needed. The view ray is rebuilt from the pixel's points on the
// near and far planes, and each must be divided by its own w before the subtraction or the
// direction is wrong. Rays below the horizon keep the horizon colour, since up is clamped at 0.
// The power 0.55 brings the zenith colour in early: at up = 0.25 the mix is already 0.47. The sun
// is a wide glow with a tight bright spot on top.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 nearP = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uZenith, pow(up, 0.55));
    float sun = max(dot(dir, -normalize(uSunDir)), 0.0);
    color += uSunColor * (pow(sun, 24.0) * 0.18 + pow(sun, 600.0) * 0.6);
    fragColor = vec4(color, 1.0);
}
)";

// ---- blob shadows: one instanced draw of soft discs ----------------------------------------
const char* const kBlobVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreRadius;
layout(location = 2) in float iAlpha;
uniform mat4 uViewProj;
out vec2 vUv;
out float vAlpha;
void main() {
    vec3 world = iCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentreRadius.w;
    vUv = aCorner;
    vAlpha = iAlpha;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The length of vUv is the distance from the centre in radii, as the vertex stage scales the same
// corner by the radius. Darkness is full out to 0.3 and gone at 1, so a quad with corners at -1
// and 1 shows no edge; at 0.65, halfway between, half of vAlpha is left. The colour is not
// multiplied by alpha, so the blending has to weigh it by source alpha.
const char* const kBlobFragment = R"(
in vec2 vUv;
in float vAlpha;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = vAlpha * (1.0 - smoothstep(0.3, 1.0, r));
    fragColor = vec4(uShadowColor, a);
}
)";

// ---- the sea -------------------------------------------------------------------------------
const char* const kSeaVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uTime;
uniform vec3 uWave;  // height, length, speed
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The long swell lifts the grid; the fragment shader shades all the waves.
    float k = 6.2831853 / (uWave.y * 1.6);
    world.y += uWave.x * 0.6 * sin(k * dot(vec2(0.857, 0.514), world.xz) + uTime * k * uWave.z);
    vWorld = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// shoreDistance turns the point into each shape's own axes and keeps the smallest distance,
// negative inside a shape. A disc with half size 4 and a point 6 from its centre give (1.5 - 1) *
// 4 = 2; for an ellipse this is an approximation. With no shores d stays 1e5, which brings both
// the shore tint and the foam to 0. uShoreCount must not pass 16, the size of the arrays, and
// uWave.y must be above 0 because waves divides by it. The wave weights 0.5, 0.3 and 0.2 add up to
// 1, which bounds the height; the slope tilts the normal for glint and fresnel.
const char* const kSeaFragment = R"(
in vec3 vWorld;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uFoamColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec2 uCentre;
uniform float uTime;
uniform vec3 uWave;  // height, length, speed
uniform int uShoreCount;
uniform vec4 uShoreA[16];  // centre x, z, half size x, z
uniform vec4 uShoreB[16];  // shape x axis in x/z, round flag
out vec4 fragColor;

float shoreDistance(vec2 p) {
    float d = 1e5;
    for (int i = 0; i < uShoreCount; ++i) {
        vec2 rel = p - uShoreA[i].xy;
        vec2 ax = uShoreB[i].xy;
        vec2 q = vec2(dot(rel, ax), dot(rel, vec2(-ax.y, ax.x)));
        vec2 h = uShoreA[i].zw;
        float dist;
        if (uShoreB[i].z > 0.5) {
            dist = (length(q / h) - 1.0) * min(h.x, h.y);
        } else {
            vec2 e = abs(q) - h;
            dist = length(max(e, 0.0)) + min(max(e.x, e.y), 0.0);
        }
        d = min(d, dist);
    }
    return d;
}

// Height (x, in -1..1) and slope (yz) of three travelling waves; the short ones fade out with
// distance so they do not shimmer.
vec3 waves(vec2 p, float far) {
    float k = 6.2831853 / uWave.y;
    float phase = uTime * k * uWave.z;
    vec2 d1 = vec2(0.857, 0.514), d2 = vec2(-0.573, 0.819), d3 = vec2(0.196, -0.981);
    float k1 = k * 0.625, k2 = k * 1.13, k3 = k * 1.71;
    float a1 = k1 * dot(d1, p) + phase * 0.8, a2 = k2 * dot(d2, p) + phase * 1.1, a3 = k3 * dot(d3, p) + phase * 1.4;
    float w2 = 0.3 * (1.0 - far), w3 = 0.2 * (1.0 - far);
    float h = 0.5 * sin(a1) + w2 * sin(a2) + w3 * sin(a3);
    vec2 slope = 0.5 * k1 * cos(a1) * d1 + w2 * k2 * cos(a2) * d2 + w3 * k3 * cos(a3) * d3;
    return vec3(h, slope * uWave.x);
}

void main() {
    float dist = length(uEye - vWorld);
    vec3 w = waves(vWorld.xz, smoothstep(15.0, 60.0, dist));
    float vCrest = uWave.x > 0.0 ? w.x : 0.0;
    vec3 n = normalize(vec3(-w.y, 1.0, -w.z));
    vec3 viewDir = normalize(uEye - vWorld);
    float d = shoreDistance(vWorld.xz);
    float nearShore = 1.0 - smoothstep(0.0, 7.0, d);
    float nearCentre = 1.0 - smoothstep(8.0, 70.0, length(vWorld.xz - uCentre));
    float tone = clamp(0.3 + 0.35 * vCrest + 0.55 * nearShore + 0.25 * nearCentre, 0.0, 1.0);
    vec3 water = mix(uDeep, uShallow, tone);
    float fresnel = pow(1.0 - max(dot(n, viewDir), 0.0), 4.0);
    water = mix(water, uFogColor, fresnel * 0.35);
    float glint = pow(max(dot(reflect(normalize(uSunDir), n), viewDir), 0.0), 160.0);
    vec3 color = water + uSunColor * glint * 0.35;
    // Foam: a lapping line at the shore and rings that run in towards it.
    float ripple = 0.5 + 0.5 * sin(d * 4.5 - uTime * 2.2 + vCrest * 1.4);
    float band = 1.0 - smoothstep(0.0, 2.2, d);
    float foam = smoothstep(0.6, 0.68, band * (0.45 + 0.55 * ripple)) * 0.75;
    foam = max(foam, 1.0 - smoothstep(0.1 + 0.08 * sin(uTime * 1.7 + vWorld.x), 0.32, d));
    color = mix(color, uFoamColor, foam * 0.92);
    float fog = smoothstep(uFog.x, uFog.y, dist);
    fragColor = vec4(mix(color, uFogColor, fog), 1.0);
}
)";

// The low-cost sea: still water in two tones, lighter towards the middle of the sea, and the
// fog; a handful of operations a pixel.
const char* const kFlatSeaFragment = R"(
in vec3 vWorld;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec2 uCentre;
out vec4 fragColor;
void main() {
    float nearCentre = 1.0 - smoothstep(8.0, 70.0, length(vWorld.xz - uCentre));
    vec3 water = mix(uDeep, uShallow, 0.3 + 0.45 * nearCentre);
    float fog = smoothstep(uFog.x, uFog.y, length(uEye - vWorld));
    fragColor = vec4(mix(water, uFogColor, fog), 1.0);
}
)";

// ---- full-screen passes: composite and blur ------------------------------------------------
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uTint;
}
)";

// Nine taps of a Gaussian in five bilinear samples, along uStep (one texel in x or in y).
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * 0.2270270270;
    vec2 o1 = uStep * 1.3846153846;
    vec2 o2 = uStep * 3.2307692308;
    c += (texture(uTexture, vUv + o1) + texture(uTexture, vUv - o1)) * 0.3162162162;
    c += (texture(uTexture, vUv + o2) + texture(uTexture, vUv - o2)) * 0.0702702703;
    fragColor = c;
}
)";

// ---- UI: every quad in one program ---------------------------------------------------------
// aKind.x: 0 rounded rectangle, 1 glyph, 2 sprite, 3 wipe, 4 texture
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // kind, rect width, rect height, corner radius / sprite
layout(location = 4) in vec4 aExtra;   // wipe: radius, centre x, centre y, softness
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The sd functions return a signed distance, negative inside; min joins shapes and max intersects
// them. coverage makes the edge about one pixel wide: 0.5 on the outline, 1 half a pixel inside, 0
// half a pixel outside. Rectangles are measured in their own size, with the radius capped at half
// the shorter side: 100 by 20 with radius 30 gets 10. Arrows turn the point rather than the shape,
// so id 7 takes three quarter turns to point up. The wipe covers everything at radius 0 and
// nothing from 1 on; its softness must be above 0 for smoothstep to be defined.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vExtra;
uniform sampler2D uAtlas;
out vec4 fragColor;

float coverage(float d) {
    float aa = max(fwidth(d), 1e-4);
    return clamp(0.5 - d / aa, 0.0, 1.0);
}
float sdRoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdCircle(vec2 p, float r) { return length(p) - r; }
float sdSegment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - 0.35355339;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
float sdTriangle(vec2 p, float r) {
    const float k = 1.7320508;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}
vec2 rotate90(vec2 p, float quarterTurns) {
    for (int i = 0; i < int(quarterTurns); ++i) p = vec2(-p.y, p.x);
    return p;
}

// Sprite ids (kept in step with sprites.cpp).
vec4 sprite(int id, vec2 p, vec4 tint) {
    float fill = 0.0;
    float detail = 0.0;  // darker strokes inside the shape
    if (id == 0) {                       // circle
        fill = coverage(sdCircle(p, 0.95));
    } else if (id == 1) {                // ring
        fill = coverage(abs(sdCircle(p, 0.8)) - 0.15);
    } else if (id == 2) {                // star
        fill = coverage(sdStar5(vec2(p.x, p.y + 0.08), 0.98, 0.45) - 0.03);
    } else if (id == 3) {                // heart
        fill = coverage(sdHeart(p * 1.05 + vec2(0.0, 0.55)) * 0.95);
    } else if (id == 4 || id == 5) {     // smiling / sad face
        fill = coverage(sdCircle(p, 0.95));
        float eyes = min(sdCircle(vec2(abs(p.x) - 0.33, p.y - 0.22), 0.12), 1e5);
        float mouth;
        if (id == 4) {
            vec2 q = vec2(p.x, p.y + 0.05);
            mouth = max(abs(sdCircle(q, 0.5)) - 0.07, q.y + 0.12);
        } else {
            vec2 q = vec2(p.x, p.y + 0.75);
            mouth = max(abs(sdCircle(q, 0.5)) - 0.07, -q.y + 0.32);
        }
        detail = coverage(min(eyes, mouth));
    } else if (id >= 6 && id <= 9) {     // arrow right, up, left, down
        vec2 q = rotate90(p, mod(4.0 - float(id - 6), 4.0));
        float head = sdTriangle(vec2(-q.y, q.x - 0.28), 0.62);
        float shaft = sdRoundBox(q + vec2(0.38, 0.0), vec2(0.42, 0.17), 0.05);
        fill = coverage(min(head, shaft));
    } else if (id == 10) {               // check mark
        fill = coverage(min(sdSegment(p, vec2(-0.65, 0.05), vec2(-0.2, -0.45), 0.16),
                            sdSegment(p, vec2(-0.2, -0.45), vec2(0.7, 0.55), 0.16)));
    } else if (id == 11) {               // cross
        vec2 q = abs(p);
        fill = coverage(sdSegment(vec2(q.x, q.y), vec2(0.0), vec2(0.62, 0.62), 0.16));
    } else if (id == 12) {               // triangle (play)
        fill = coverage(sdTriangle(vec2(-p.y, p.x + 0.1), 0.8) - 0.05);
    } else if (id == 13) {               // speech bubble
        float body = sdRoundBox(p - vec2(0.0, 0.15), vec2(0.9, 0.6), 0.35);
        float tail = sdTriangle(vec2(p.x + 0.35, -(p.y + 0.55)), 0.22);
        fill = coverage(min(body, tail));
    } else if (id == 14) {               // soft round glow
        fill = 1.0 - smoothstep(0.0, 1.0, length(p));
    } else {                             // unknown: a plain square
        fill = coverage(sdRoundBox(p, vec2(0.95), 0.0));
    }
    vec3 rgb = mix(tint.rgb, tint.rgb * 0.28, detail);
    return vec4(rgb, tint.a * fill);
}

void main() {
    int kind = int(vShape.x + 0.5);
    if (kind == 0) {
        vec2 size = vShape.yz;
        vec2 p = (vUv - 0.5) * size;
        float r = min(vShape.w, 0.5 * min(size.x, size.y));
        fragColor = vec4(vColor.rgb, vColor.a * coverage(sdRoundBox(p, 0.5 * size, r)));
    } else if (kind == 1) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
    } else if (kind == 2) {
        fragColor = sprite(int(vShape.w + 0.5), vUv * 2.0 - 1.0, vColor);
    } else if (kind == 3) {
        // The wipe: covered outside a circle of relative radius Radius around the centre.
        float radius = vExtra.x;
        float soft = vExtra.w;
        float cover = 0.0;
        if (radius < 1.0) {
            float r = radius * (1.41421356 + soft);
            cover = smoothstep(r - soft, r, length(vUv - vExtra.yz));
        }
        fragColor = vec4(vColor.rgb, vColor.a * cover);
    } else {
        fragColor = vColor;
    }
}
)";

}  // namespace engine::shaders
