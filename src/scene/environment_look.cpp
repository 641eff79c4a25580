#include "scene/environment_look.hpp"

void EnvironmentLook::OnEnable() {
    if (auto* sky = m_Sky ? m_Sky->GetComponent<MeshRenderer>() : nullptr)
        if (auto material = sky->material()) material->SetTexture("_MainTex", m_SkyTexture);
    RenderSettings::fogColor = m_Horizon;
    RenderSettings::ambientLight = m_Ambient;
    if (m_Sun) m_Sun->color = m_SunColor;
    if (m_Camera) m_Camera->backgroundColor = m_Horizon;
}
