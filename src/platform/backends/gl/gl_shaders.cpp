/*
 * Holds the GLSL text of the lit scene, blob shadow and canvas programs, and assembles their
 * variants. The vertex sources and the shadow fragment source are complete and start with the
 * desktop version line. The lit and canvas fragment sources are bodies without one; LitFragmentFor
 * and CanvasFragmentFor put the version line and the defines in front. ForContext takes a finished
 * source and swaps its first line on an ES context. It reads one process-wide flag, so
 * SetEsContext has to run before it.
 */
#include "platform/backends/gl/gl_shaders.hpp"

#include <string_view>
#include <utility>

namespace GlShaders {

// The normal goes through the inverse transpose of the model matrix so that it stays perpendicular
// to the surface under uneven scale; a matrix with a zero scale has no inverse and leaves the
// normal undefined. uMainST scales by xy, then adds zw: a coordinate of 0.5 with scale 2 and
// offset 0.25 becomes 1.25. vObjectZ is taken before the model matrix, so the paint sweep follows
// the object's own z axis however it is turned.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel; // per instance (locations 4 to 7)
uniform mat4 uViewProj;
uniform vec4 uMainST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vObjectZ;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv * uMainST.xy + uMainST.zw;
    vColor = aColor;
    vObjectZ = aPosition.z;
    gl_Position = uViewProj * world;
}
)";

// Compiled once per combination of features in use: each feature is a #define put in front
// (MAIN_TEX, EMISSION, NORMAL_MAP, PAINT_SWEEP, UNLIT, NO_FOG, ADDITIVE, ATLAS_TEXT, BLENDED,
// SPECULAR), so a
// software rasteriser runs only the work a material needs.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vObjectZ;
uniform vec4 uColor;
uniform vec4 uNewColor;
uniform vec2 uStrip;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform float uBumpScale;
uniform vec3 uEmission;
uniform float uGloss;
uniform float uSpecular;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
out vec4 fragColor;

#ifdef NORMAL_MAP
// Tangent frame from screen derivatives, so meshes need no tangents for normal maps.
vec3 PerturbNormal(vec3 n, vec3 p, vec2 uv) {
    vec3 dp1 = dFdx(p), dp2 = dFdy(p);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
    vec3 m = texture(uBumpMap, uv).xyz * 2.0 - 1.0;
    m.xy *= uBumpScale;
    return normalize(mat3(t * scale, b * scale, n) * m);
}
#endif

void main() {
    vec4 base = uColor;
#ifdef PAINT_SWEEP
    // The paint sweep: the new colour ahead of the strip, the old one behind it, blended
    // with a bright edge across it.
    float t = vObjectZ >= uStrip.y ? 1.0
            : vObjectZ <= uStrip.x ? 0.0
            : (vObjectZ - uStrip.x) / max(uStrip.y - uStrip.x, 1e-4);
    base = mix(uColor, uNewColor, t);
    float sheen = 4.0 * t * (1.0 - t);
#endif
    base *= vColor;
#ifdef MAIN_TEX
#ifdef ATLAS_TEXT
    base.a *= texture(uMainTex, vUv).r;
#else
    base *= texture(uMainTex, vUv);
#endif
#endif
#ifdef BLENDED
    // Only blended work may throw pixels away: in opaque work a discard would stop the depth
    // test from running before the shading, which is what keeps hidden pixels cheap.
    if (base.a < 0.002) discard;
#endif

#ifdef UNLIT
    vec3 color = base.rgb;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#ifdef NORMAL_MAP
    n = PerturbNormal(n, vWorld, vUv);
#endif
    vec3 l = -uSunDir;
    float diffuse = max(dot(n, l), 0.0);
    // Sky light from above, a little bounce from below.
    vec3 ambient = uAmbient * (0.75 + 0.25 * n.y);
    vec3 color = base.rgb * (ambient + uSunColor * diffuse);
#ifdef SPECULAR
    vec3 h = normalize(l + normalize(uCameraPos - vWorld));
    float shine = diffuse > 0.0 ? pow(max(dot(n, h), 0.0), mix(8.0, 400.0, uGloss)) * uSpecular : 0.0;
    color += uSunColor * shine;
#endif
#endif
#ifdef PAINT_SWEEP
    color += sheen * vec3(0.35);
#endif
#ifdef EMISSION
    color += uEmission;
#endif
#ifndef NO_FOG
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCameraPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
#ifdef ADDITIVE
        color *= 1.0 - f; // added light fades to nothing in fog
#else
        color = mix(color, uFogColor, f);
#endif
    }
#endif
#ifdef ADDITIVE
    fragColor = vec4(color * base.a, 1.0);
#else
    fragColor = vec4(color, base.a);
#endif
}
)";

namespace {
// Desktop GL until SetEsContext says otherwise; a plain global with no locking.
bool g_es = false;
}

// Affects later ForContext calls only: text already returned keeps the language it was given.
void SetEsContext(bool es) {
    g_es = es;
}

bool EsContext() {
    return g_es;
}

// Returns the source unchanged on desktop GL, and on ES too when it does not begin with exactly
// the desktop version line. A bare fragment body begins with a newline, so it would pass through
// unconverted. The source must not be null.
std::string ForContext(const char* source) {
    static constexpr std::string_view kDesktop = "#version 330 core\n";
    std::string s(source);
    // Only the first 18 characters are compared. A shorter source counts as different and returns
    // here, so the substr below cannot start past the end.
    if (!g_es || s.compare(0, kDesktop.size(), kDesktop) != 0) return s;
    // GLSL ES 3.00 has the same language for what these use, but names no default precision
    // for floats in fragment shaders.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" +
           s.substr(kDesktop.size());
}

// The paint sweep in this shader turns object z into a mix factor: with uStrip at (1, 3), z = 2
// gives t = 0.5, an even mix with the full sheen of 4 * 0.5 * 0.5 = 1, while z = 1 or z = 3 gives
// none. Fog works alike: start 10, end 30 and distance 15 give a quarter of the fog colour.
std::string LitFragmentFor(int flags) {
    static constexpr std::pair<int, const char*> kDefines[] = {
        {kMainTex, "MAIN_TEX"},       {kEmission, "EMISSION"},   {kNormalMap, "NORMAL_MAP"},
        {kPaintSweep, "PAINT_SWEEP"}, {kUnlit, "UNLIT"},         {kNoFog, "NO_FOG"},
        {kAdditive, "ADDITIVE"},      {kAtlasText, "ATLAS_TEXT"}};
    // The version directive must stay ahead of the defines, for the GLSL compiler and for the
    // prefix test in ForContext.
    std::string source = "#version 330 core\n";
    // The table fixes the order, so equal flags give identical text. Flags 17 (kMainTex and
    // kUnlit) add MAIN_TEX, then UNLIT; 0 adds nothing and leaves the lit path with fog.
    for (const auto& [bit, name] : kDefines)
        if (flags & bit) source += std::string("#define ") + name + "\n";
    return source + kLitFragment;
}

// The corner's x and y stretch the half sizes along world x and z, while the height stays that of
// the centre, so the quad lies flat. The half sizes travel on to the fragment shader so that it
// can measure the fade in world units.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenter; // per instance: centre, softness
layout(location = 2) in vec2 aHalf;   // per instance: half size on the ground
uniform mat4 uViewProj;
out vec2 vLocal;
flat out vec2 vHalf;
flat out float vSoftness;
void main() {
    vLocal = aCorner;
    vHalf = aHalf;
    vSoftness = aCenter.w;
    gl_Position = uViewProj * vec4(aCenter.xyz + vec3(aCorner.x * aHalf.x, 0.0, aCorner.y * aHalf.y), 1.0);
}
)";

// The box is first shrunk by the softness so that the fade ends at the quad's edge. With half size
// 1 by 1 and softness 0.4, inner is 0.6 and r is 0.3; along the x axis the shadow is full at 0.6,
// half at 0.8 and gone at 1. Softness must be above zero, as smoothstep is undefined for equal
// edges.
const char* const kShadowFragment = R"(#version 330 core
in vec2 vLocal;
flat in vec2 vHalf;
flat in float vSoftness;
uniform float uStrength;
out vec4 fragColor;
void main() {
    // A rounded box that fades out over its outer part.
    vec2 p = abs(vLocal) * vHalf;
    vec2 inner = vHalf - vec2(vSoftness);
    float r = min(inner.x, inner.y) * 0.5;
    vec2 q = p - (inner - vec2(r));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float a = 1.0 - smoothstep(0.0, vSoftness, d);
    fragColor = vec4(0.0, 0.0, 0.0, a * uStrength);
}
)";

// Maps pixels to clip space: on a target 800 wide, x = 200 becomes 200 / 800 * 2 - 1 = -0.5. Shape
// and fill are flat because they describe the whole quad, so its vertices must carry the same
// values.
const char* const kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition; // pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;    // pixels from the rectangle's centre, in its own axes
layout(location = 4) in vec4 aShape;    // half width, half height, corner radius, kind
layout(location = 5) in vec2 aFill;     // radial fill on, amount shown
uniform vec2 uTarget;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec2 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPosition / uTarget * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Compiled once per kind of quad (KIND 0 flat colour, 1 textured, 2 glyph coverage from the
// atlas) and with or without the radial fill: a software rasteriser runs every branch of a
// shader for every pixel, so each quad gets only the work it needs.
const char* const kCanvasFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec2 vFill;
uniform sampler2D uImage;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if KIND == 2
    // Glyph quads are not rounded: their edge is in the coverage itself.
    c.a *= texture(uAtlas, vUv).r;
#else
#if KIND == 1
    c *= texture(uImage, vUv);
#endif
    // Distance to the (rounded) edge in pixels gives every shape a smooth edge, turned or not.
    float radius = vShape.z;
    vec2 q = abs(vLocal) - (vShape.xy - vec2(radius));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef RADIAL
    // Radial fill from the bottom, clockwise.
    float angle = atan(-vLocal.x, -vLocal.y);
    if (angle < 0.0) angle += 6.2831853;
    if (angle > vFill.y * 6.2831853) discard;
#endif
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// In the rounded kinds coverage falls over one pixel centred on the edge: with half width 50, a
// point level with the centre is opaque at 49.5, half covered at 50 and clear at 50.5. The radial
// fill measures its angle from straight down through the left side, so an amount of 0.25 keeps the
// bottom left quarter.
std::string CanvasFragmentFor(int kind, bool radial) {
    return "#version 330 core\n#define KIND " + std::to_string(kind) + "\n" +
           (radial ? "#define RADIAL\n" : "") + kCanvasFragment;
}

} // namespace GlShaders
