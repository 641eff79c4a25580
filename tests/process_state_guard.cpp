// Every test leaves the process as it found it: the environment, the working folder, the data
// folder override, the active scene, the clock's settings, the audio side and the game's
// process-wide state. A test that changes one and does not put it back fails, naming what it
// changed, and what can be put back is, so the tests after it start clean in any order.
#include "app/backends.hpp"
#include "platform/application.hpp"
#include "platform/audio.hpp"
#include "platform/backends/openal/open_audio.hpp"
#include "platform/paths.hpp"
#include "platform/scene.hpp"
#include "platform/time.hpp"
#include "support/game_state.hpp"
#include "support/wiring_faults.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <map>
#include <string>

// Takes a snapshot of process-wide state as a test starts and compares it with a fresh one when
// the test ends. ProcessState::Now gathers the values, ChangesSince puts the differences into
// words, and Restore writes back the recorded values that have a setter here. ProcessStateGuard
// ties these to GoogleTest's start and end events, and a static initialiser registers it. A new
// field belongs in Now and ChangesSince, and in Restore if it can be set.
extern char** environ;

namespace {

std::map<std::string, std::string> Environment() {
    std::map<std::string, std::string> vars;
    for (char** e = environ; e && *e; ++e) {
        std::string entry = *e;
        // Splits at the first '=', so "A=b=c" gives name "A" and value "b=c". An entry with no '='
        // becomes a name with an empty value, since substr(0, npos) takes the whole string.
        size_t eq = entry.find('=');
        vars[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
    }
    return vars;
}

struct ProcessState {
    std::map<std::string, std::string> environment;
    std::string cwd;
    std::string locale;
    std::string dataDirOverride;
    // Compared by address and not owned.
    Scene* activeScene = nullptr;
    float timeScale = 1, maximumDeltaTime = 0;
    bool silentAudio = false;
    float masterVolume = 1;
    bool noAudioNotice = false;
    bool headless = false;
    std::string game;

    static ProcessState Now() {
        ProcessState s;
        s.environment = Environment();
        s.cwd = std::filesystem::current_path().string();
        // A null locale argument asks for the current setting without changing it. The result is
        // copied into a string because a later setlocale call may overwrite the buffer it points
        // to.
        s.locale = std::setlocale(LC_ALL, nullptr);
        s.dataDirOverride = Paths::DataDirOverride();
        s.activeScene = Scene::Active();
        s.timeScale = Time::timeScale();
        s.maximumDeltaTime = Time::maximumDeltaTime();
        s.silentAudio = AudioSystem::Get().nullDevice() != nullptr;
        s.masterVolume = AudioSystem::Get().masterVolume();
        s.noAudioNotice = NoAudioNoticeGiven();
        s.headless = Application::isHeadless();
        s.game = GameStateText();
        return s;
    }

    // What differs from `before`, one item per line; "" when nothing does.
    std::string ChangesSince(const ProcessState& before) const {
        std::string out;
        auto note = [&](bool changed, const std::string& what) {
            if (changed) out += "  " + what + "\n";
        };
        // This pass finds added and changed variables; the next one finds those that are gone.
        // From {A=1, B=2} to {A=3, C=4} it reports A changed and C set, then B removed.
        for (const auto& [name, value] : environment) {
            auto was = before.environment.find(name);
            note(was == before.environment.end(),
                 "environment " + name + " set to '" + value + "'");
            note(was != before.environment.end() && was->second != value,
                 "environment " + name + " changed to '" + value + "'");
        }
        for (const auto& [name, value] : before.environment)
            note(!environment.count(name), "environment " + name + " removed");
        note(cwd != before.cwd, "working folder changed to " + cwd);
        note(locale != before.locale, "locale changed to " + locale);
        note(dataDirOverride != before.dataDirOverride,
             "data folder override changed to '" + dataDirOverride + "'");
        note(activeScene != before.activeScene, "active scene changed");
        note(timeScale != before.timeScale, "time scale changed");
        note(maximumDeltaTime != before.maximumDeltaTime, "maximum frame time changed");
        note(silentAudio != before.silentAudio, "audio device changed");
        note(masterVolume != before.masterVolume, "master volume changed");
        note(noAudioNotice != before.noAudioNotice, "no-audio notice flag changed");
        note(headless != before.headless, "headless flag changed");
        note(game != before.game,
             "game state changed:\n    was " + before.game + "\n    now " + game);
        return out;
    }

    // Call it on the earlier snapshot. The audio device and the game text are compared but not
    // written back here, so a change to either is reported without being undone.
    void Restore() const {
        // Environment() returns a copy, so unsetenv can alter the real table while this loop walks
        // the map.
        for (const auto& [name, value] : Environment())
            if (!environment.count(name)) unsetenv(name.c_str());
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // With an error code the call does not throw if the folder is gone, and the remaining
        // settings are still put back.
        std::error_code ec;
        std::filesystem::current_path(cwd, ec);
        std::setlocale(LC_ALL, locale.c_str());
        Paths::SetDataDir(dataDirOverride);
        Scene::SetActive(activeScene);
        Time::setTimeScale(timeScale);
        Time::setMaximumDeltaTime(maximumDeltaTime);
        AudioSystem::Get().setMasterVolume(masterVolume);
        SetNoAudioNoticeGiven(noAudioNotice);
        Application::SetHeadless(headless);
    }
};

// GoogleTest creates the fixture after OnTestStart and destroys it before OnTestEnd, so whatever a
// fixture restores in TearDown or in its members' destructors is already back when the comparison
// is made.
class ProcessStateGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { m_before = ProcessState::Now(); }
    void OnTestEnd(const testing::TestInfo& test) override {
        const std::string changes = ProcessState::Now().ChangesSince(m_before);
        if (changes.empty()) return;
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        // Appended listeners get end events in reverse order, so this failure is recorded before
        // the default printer reports the test's result.
        ADD_FAILURE() << name << " left process-wide state changed:\n" << changes;
        m_before.Restore();
    }
    ProcessState m_before;
};

// The constant exists so that its initialiser runs during static initialisation, ahead of the
// tests. The listener list takes ownership of the guard, so nothing here deletes it.
const bool kInstalled = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateGuard);
    FailTestsOnWiringFaults();
    ChooseBackends();
    return true;
}();

} // namespace
