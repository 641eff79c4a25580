// The showroom's own air: while the garage is shown the road's fog (which would tint its far
// wall blue) is off and the ambient light is the showroom's; the road's settings come back
// when it is hidden.
#pragma once

#include "platform/math.hpp"
#include "platform/scene.hpp"

class GarageAtmosphere : public ComponentOf<GarageAtmosphere> {
public:
    Color m_Ambient{0.5f, 0.52f, 0.58f, 1};

    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_saved = false;
    bool m_fog = false;
    Color m_roadAmbient;
};
