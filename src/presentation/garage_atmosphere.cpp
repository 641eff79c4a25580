/*
 * Swaps the global fog and ambient settings on enable and puts the saved ones back on disable.
 */
#include "presentation/garage_atmosphere.hpp"

#include "platform/render/render_settings.hpp"

void GarageAtmosphere::OnEnable() {
    // Both values must be read before the overwrite below, or the road's look would be lost.
    m_fog = RenderSettings::fog;
    m_roadAmbient = RenderSettings::ambientLight;
    m_saved = true;
    RenderSettings::fog = false;
    RenderSettings::ambientLight = m_Ambient;
}

void GarageAtmosphere::OnDisable() {
    // Without a prior save the fields hold only defaults, which must not reach the global
    // settings.
    if (!m_saved) return;
    RenderSettings::fog = m_fog;
    RenderSettings::ambientLight = m_roadAmbient;
    m_saved = false;
}
