// A material: a shader kind plus named properties. Data only; the GPU backend gives each
// property its look and re-uploads when version() changes.
#pragma once

#include "platform/math.hpp"
#include "platform/render/texture.hpp"
#include "platform/render/version_counter.hpp"
#include "platform/scene/object.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Draw-order buckets: lower queues draw first; from Transparent on, blended and back to front.
namespace RenderQueue {
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

class Material : public Object {
public:
    // A texture property: the texture (may be null) with its offset and scale.
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };

    // Every material starts with "_Color" white: each shader kind here has a base colour.
    explicit Material(std::string shaderName = "Standard");
    // A copy is an independent instance with the same values.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // An independent copy named "<name> (Instance)"; null for null.
    static std::shared_ptr<Material> Instantiate(const std::shared_ptr<Material>& original);

    const std::string& shaderName() const { return m_shaderName; }
    void setShaderName(std::string name);

    // Colours. An unknown name reads as transparent black.
    void SetColor(const std::string& name, const Color& c);
    Color GetColor(const std::string& name) const;
    Color color() const { return GetColor("_Color"); }
    void setColor(const Color& c) { SetColor("_Color", c); }

    // Floats. An unknown name reads as 0.
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;

    // Textures, with their offset and scale. An unknown name reads as null, offset (0, 0)
    // and scale (1, 1). Setting an offset or scale does not need a texture.
    void SetTexture(const std::string& name, std::shared_ptr<Texture> tex);
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 scale);
    Vector2 GetTextureScale(const std::string& name) const;
    // Shortcuts for "_MainTex".
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> tex) { SetTexture("_MainTex", std::move(tex)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void setMainTextureOffset(Vector2 v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void setMainTextureScale(Vector2 v) { SetTextureScale("_MainTex", v); }

    // A colour, float or texture property of that name has been set.
    bool HasProperty(const std::string& name) const;

    // Shader keywords switch features of the shader kind ("_EMISSION", "_NORMALMAP").
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);
    bool IsKeywordEnabled(const std::string& keyword) const;
    std::vector<std::string> shaderKeywords() const;

    int renderQueue() const { return m_renderQueue; }
    void setRenderQueue(int queue);
    // Blended (drawn after opaque geometry) when the queue is past AlphaTest.
    bool isTransparent() const { return m_renderQueue > RenderQueue::AlphaTest; }
    void setTransparent(bool transparent);

    // Changes on every change of any value; unique across all materials and textures.
    std::uint64_t version() const { return m_version.value(); }

    // Everything set, for the GPU backend.
    const std::map<std::string, Color>& colors() const { return m_colors; }
    const std::map<std::string, float>& floats() const { return m_floats; }
    const std::map<std::string, TextureSlot>& textures() const { return m_textures; }

private:
    void Changed();

    std::string m_shaderName;
    std::map<std::string, Color> m_colors;
    std::map<std::string, float> m_floats;
    std::map<std::string, TextureSlot> m_textures;
    std::set<std::string> m_keywords;
    int m_renderQueue = RenderQueue::Geometry;
    VersionStamp m_version;
};
