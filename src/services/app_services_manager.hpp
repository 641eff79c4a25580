// The app-services controller: when the scene starts it asks the SDK to check (and repair,
// where it can) what it needs, then fetches the default app on the main thread. Nothing else
// in the game depends on it.
#pragma once

#include "platform/scene.hpp"
#include "platform/sdk/app_services_sdk.hpp"

class AppServicesManager : public ComponentOf<AppServicesManager> {
public:
    static AppServicesManager* Instance() { return FindInstance<AppServicesManager>(); }

    const AppInstance* m_App = nullptr;

    void Start() override;
};
