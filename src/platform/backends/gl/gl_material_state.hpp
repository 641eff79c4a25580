// What each material asks of the lit program, worked out once per material version and kept
// while the material is drawn.
#pragma once

#include "platform/math.hpp"
#include "platform/render/material.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>

class Texture;

struct GlMaterialState {
    std::uint64_t version = 0;
    int lastUsed = 0;
    int flags = 0; // GlShaders feature bits
    Color color = Color::white();
    Color newColor = Color::white();
    Vector2 strip{0, 0};
    Vector4 mainST{1, 1, 0, 0};
    const Texture* mainTex = nullptr;
    const Texture* bumpMap = nullptr;
    float bumpScale = 1.0f;
    Color emission = Color::black();
    float gloss = 0.2f;
    float specular = 0.1f;
    bool blended = false;
    bool additive = false;
    bool castsShadow = true;
    int cull = 2; // 0 none, 1 front, 2 back
    int queue = RenderQueue::Geometry;
};

class GlMaterialCache {
public:
    // The state of a material as it is now; the reference stays valid until EndFrame drops it.
    const GlMaterialState& StateOf(const Material& m);
    // Once per frame: drops the states of materials not drawn for a while.
    void EndFrame();

private:
    std::unordered_map<const Material*, std::unique_ptr<GlMaterialState>> m_states;
    int m_frame = 0;
};
