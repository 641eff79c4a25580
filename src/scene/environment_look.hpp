// The light and air of an environment: when its scenery is switched on, the sky dome's picture,
// the fog, the camera's clear colour, the ambient light and the sun take its colours.
#pragma once

#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "scene/assets/world_textures.hpp"

#include <memory>

class EnvironmentLook : public ComponentOf<EnvironmentLook> {
public:
    GameObject* m_Sky = nullptr;
    // Painted the first time the environment is chosen, then kept.
    Assets::SkyLook m_SkyLook;
    Color m_Horizon{0.78f, 0.85f, 0.92f, 1}; // fog and clear colour
    Color m_Ambient{0.42f, 0.45f, 0.5f, 1};
    Color m_SunColor{1, 0.97f, 0.9f, 1};
    Light* m_Sun = nullptr;
    Camera* m_Camera = nullptr;

    void OnEnable() override;

private:
    std::shared_ptr<Texture> SkyTexture();
    std::shared_ptr<Texture> m_SkyTexture;
};
