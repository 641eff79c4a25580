#include "scene/environment_look.hpp"

std::shared_ptr<Texture> EnvironmentLook::SkyTexture() {
    // Skies are the largest pictures: only those of environments driven in are painted.
    if (!m_SkyTexture) m_SkyTexture = Assets::MakeSkyTexture(m_SkyLook);
    return m_SkyTexture;
}

void EnvironmentLook::OnEnable() {
    if (auto* sky = m_Sky ? m_Sky->GetComponent<MeshRenderer>() : nullptr)
        if (auto material = sky->material()) material->SetTexture("_MainTex", SkyTexture());
    RenderSettings::fogColor = m_Horizon;
    RenderSettings::ambientLight = m_Ambient;
    if (m_Sun) m_Sun->color = m_SunColor;
    if (m_Camera) m_Camera->backgroundColor = m_Horizon;
}
