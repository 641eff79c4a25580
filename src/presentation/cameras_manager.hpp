// Holds the scene's four cameras for the menus and the collision handler; drives nothing itself.
#pragma once

#include "platform/render.hpp"
#include "platform/scene.hpp"

class CamerasManager : public ComponentOf<CamerasManager> {
public:
    static CamerasManager* Instance() { return FindInstance<CamerasManager>(); }

    Camera* m_CarSelectionCamera = nullptr;
    Camera* m_GamePlayCamera = nullptr;
    Camera* m_GarageCamera = nullptr;
    Camera* m_TyreCamera = nullptr;
};
