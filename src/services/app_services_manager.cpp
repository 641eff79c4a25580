#include "services/app_services_manager.hpp"

#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"

void AppServicesManager::Start() {
    ObjectRef<AppServicesManager> self(this);
    // The status is not looked at: whatever is wrong has been said, and the game plays on.
    Sdks::AppServices().CheckAndFixDependenciesAsync([self](DependencyStatus) {
        MainThreadQueue::Get().Post([self] {
            if (AppServicesManager* me = self.get(); me && !me->m_destroyed)
                me->m_App = Sdks::AppServices().DefaultInstance();
        });
    });
}
