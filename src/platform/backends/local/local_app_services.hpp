// The app-services backend the game ships: checks on a worker thread what the game needs to
// run (its content files, the interface font, a writable data folder) and says each problem
// in one line on stderr. It never stops the game.
#pragma once

#include "platform/sdk/app_services_sdk.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class LocalAppServices final : public AppServicesSdk {
public:
    struct Needs {
        std::vector<std::filesystem::path> files; // content files that must be readable
        std::string fontFile;                     // empty: not checked
        std::string dataDir;                      // must be writable
    };
    using Sink = std::function<void(const std::string&)>;

    // Problems go to `sink`, stderr when none.
    explicit LocalAppServices(Needs needs, Sink sink = nullptr);
    ~LocalAppServices() override; // waits for a check under way

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) override;
    const AppInstance* DefaultInstance() override { return &m_app; }

    // The problems with `needs`, one line each; none when all is well. Makes the data folder
    // when it is missing.
    static std::vector<std::string> Problems(const Needs& needs);

private:
    Needs m_needs;
    Sink m_sink;
    AppInstance m_app{"[DEFAULT]"};
    std::thread m_worker;
};
