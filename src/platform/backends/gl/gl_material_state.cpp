/*
 * Translates a material's properties, keywords and shader name into the flags, uniform values and
 * draw state used by the draw lists. StateOf recomputes an entry only when the material's version
 * changes, and marks it as used in either case. EndFrame advances the frame count and discards
 * idle entries, so it belongs after the frame's last draw.
 */
#include "platform/backends/gl/gl_material_state.hpp"

#include "platform/backends/gl/gl_shaders.hpp"
#include "platform/render/material.hpp"

#include <string>
#include <utility>

namespace {
// States unused this many frames are dropped.
constexpr int kKeepMaterialFrames = 120;

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}
} // namespace

// States are held by pointer, so adding materials never moves one already handed out, and a
// material keeps the same address for batching.
const GlMaterialState& GlMaterialCache::StateOf(const Material& m) {
    auto& slot = m_states[&m];
    if (!slot) slot = std::make_unique<GlMaterialState>();
    GlMaterialState& s = *slot;
    s.lastUsed = m_frame;
    if (s.version == m.version()) return s;
    // Starts from defaults so flags and textures of the previous version don't linger; the reset
    // also clears version and lastUsed, hence setting them again.
    s = GlMaterialState{};
    s.version = m.version();
    s.lastUsed = m_frame;
    const std::string& shader = m.shaderName();
    s.color = m.HasProperty("_Color") ? m.GetColor("_Color") : Color::white();
    if (m.HasProperty("_StripPointZMin") || m.HasProperty("_StripPointZMax")) {
        s.flags |= GlShaders::kPaintSweep;
        s.newColor = m.HasProperty("_NewColor") ? m.GetColor("_NewColor") : s.color;
        s.strip = {m.GetFloat("_StripPointZMin"), m.GetFloat("_StripPointZMax")};
        // Keeps x no greater than y, whichever way round the material gives its ends.
        if (s.strip.x > s.strip.y) std::swap(s.strip.x, s.strip.y);
    }
    if (auto tex = m.mainTexture()) {
        s.flags |= GlShaders::kMainTex;
        s.mainTex = tex.get();
    }
    const Vector2 scale = m.mainTextureScale(), offset = m.mainTextureOffset();
    s.mainST = {scale.x, scale.y, offset.x, offset.y};
    if (m.IsKeywordEnabled("_NORMALMAP"))
        if (auto bump = m.GetTexture("_BumpMap")) {
            s.flags |= GlShaders::kNormalMap;
            s.bumpMap = bump.get();
            s.bumpScale = m.HasProperty("_BumpScale") ? m.GetFloat("_BumpScale") : 1.0f;
        }
    if (m.IsKeywordEnabled("_EMISSION")) {
        s.flags |= GlShaders::kEmission;
        s.emission = m.GetColor("_EmissionColor");
    }
    if (m.HasProperty("_Glossiness")) s.gloss = Mathf::Clamp01(m.GetFloat("_Glossiness"));
    // Matte surfaces (most of the ground and the road) skip the highlight altogether.
    s.specular = 0.7f * s.gloss * s.gloss + 0.3f * Mathf::Clamp01(m.GetFloat("_Metallic"));
    if (s.specular >= 0.02f) s.flags |= GlShaders::kSpecular;
    if (Contains(shader, "Unlit") || Contains(shader, "Sky")) s.flags |= GlShaders::kUnlit;
    if (Contains(shader, "Sky")) s.flags |= GlShaders::kNoFog;
    s.additive = Contains(shader, "Additive");
    if (s.additive) s.flags |= GlShaders::kAdditive | GlShaders::kUnlit;
    s.queue = m.renderQueue();
    s.blended = m.isTransparent() || s.additive;
    if (s.blended) s.flags |= GlShaders::kBlended;
    // Sky and additive materials are unlit by now, so they cast none either; this has to follow
    // the flag steps above.
    s.castsShadow = !s.blended && !(s.flags & GlShaders::kUnlit);
    if (m.HasProperty("_Cull")) s.cull = Mathf::Clamp(static_cast<int>(m.GetFloat("_Cull")), 0, 2);
    return s;
}

void GlMaterialCache::EndFrame() {
    ++m_frame;
    // A state last used in frame 10 goes when the count reaches 131, as 121 exceeds 120. Erasing
    // leaves references to the other states valid.
    for (auto it = m_states.begin(); it != m_states.end();)
        it = m_frame - it->second->lastUsed > kKeepMaterialFrames ? m_states.erase(it)
                                                                  : std::next(it);
}
