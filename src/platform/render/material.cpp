/*
 * Keeps a material's shader name, colours, floats, textures, keywords and draw queue, and marks
 * each change with a new version. Setters for values bump the version even when the value is the
 * same, while keyword calls bump it only if the set really changes. Getters look names up without
 * adding them, so reading an unknown property leaves the material as it was.
 */
#include "platform/render/material.hpp"

Material::Material(std::string shaderName) : m_shaderName(std::move(shaderName)) {
    m_colors["_Color"] = Color::white();
}

std::shared_ptr<Material> Material::Instantiate(const std::shared_ptr<Material>& original) {
    if (!original) return nullptr;
    // The maps are copied but the textures are shared: setting a property on the copy leaves the
    // original alone, while both point to the same texture objects.
    auto copy = std::make_shared<Material>(*original);
    copy->setName(original->name() + " (Instance)");
    return copy;
}

void Material::Changed() {
    m_version.Bump();
}

void Material::setShaderName(std::string name) {
    m_shaderName = std::move(name);
    Changed();
}

void Material::SetColor(const std::string& name, const Color& c) {
    m_colors[name] = c;
    Changed();
}

Color Material::GetColor(const std::string& name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color::clear() : it->second;
}

void Material::SetFloat(const std::string& name, float v) {
    m_floats[name] = v;
    Changed();
}

float Material::GetFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> tex) {
    // Creates the slot if needed and keeps any offset and scale already set, so the three texture
    // setters can be called in any order.
    m_textures[name].texture = std::move(tex);
    Changed();
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.texture;
}

void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    m_textures[name].offset = offset;
    Changed();
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vector2(0, 0) : it->second.offset;
}

void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    m_textures[name].scale = scale;
    Changed();
}

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Vector2(1, 1) : it->second.scale;
}

bool Material::HasProperty(const std::string& name) const {
    // A texture slot counts even if only its offset or scale was set, or its texture is null.
    return m_colors.count(name) || m_floats.count(name) || m_textures.count(name);
}

void Material::EnableKeyword(const std::string& keyword) {
    if (m_keywords.insert(keyword).second) Changed();
}

void Material::DisableKeyword(const std::string& keyword) {
    if (m_keywords.erase(keyword)) Changed();
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return m_keywords.count(keyword) != 0;
}

std::vector<std::string> Material::shaderKeywords() const {
    // Comes out in sorted order, whatever order the keywords were enabled in.
    return {m_keywords.begin(), m_keywords.end()};
}

void Material::setRenderQueue(int queue) {
    m_renderQueue = queue;
    Changed();
}

void Material::setTransparent(bool transparent) {
    // Replaces any custom queue. Transparent (3000) lies above AlphaTest (2450), so isTransparent
    // turns true; Geometry (2000) turns it false.
    setRenderQueue(transparent ? RenderQueue::Transparent : RenderQueue::Geometry);
}
