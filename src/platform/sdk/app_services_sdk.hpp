// The app-services SDK as the game uses it: an asynchronous check (and repair, where it can) of
// what it needs, then the default app instance.
#pragma once

#include <functional>
#include <string>

enum class DependencyStatus { Available, UnavailableMissing, UnavailableOther };

struct AppInstance {
    std::string name;
};

class AppServicesSdk {
public:
    virtual ~AppServicesSdk() = default;
    // `onComplete` may run on any thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) = 0;
    virtual const AppInstance* DefaultInstance() = 0;
    virtual void Tick(float /*seconds*/) {}
};
