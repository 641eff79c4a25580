/*
 * Checks the process-wide Application state through its static calls: which addresses it opens,
 * the messages it sends, and the focus, reload, quit and screen sleep settings. Since that state
 * outlives a test, the fixture resets it before and after each one and collects messages in its
 * own vector. Most tests stay in this process. One leaves the headless path and has a small
 * xdg-open script, found through PATH, report back through a file.
 */
#include "platform/application.hpp"
#include "platform/scene.hpp"
#include "support/scoped_env.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keeps each focus value in the order it came, so a repeated or missing call shows up, which the
// final state alone would hide.
class FocusRecorder : public ComponentOf<FocusRecorder> {
public:
    std::vector<bool> calls;
    void OnApplicationFocus(bool hasFocus) override { calls.push_back(hasFocus); }
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        // The sink captures this fixture by pointer, so TearDown has to replace it before the
        // fixture is destroyed.
        Application::SetMessageSink([this](const std::string& m) { messages.push_back(m); });
    }
    void TearDown() override {
        Application::Reset();
        Application::SetMessageSink(nullptr);
    }
    std::vector<std::string> messages;
};

TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // Accepted rows need http or https and a host after the slashes. Spaces, control characters
    // and DEL are refused anywhere. The NUL row gives its length by hand: 20 characters of address
    // plus the NUL make 21, where a plain literal would end before it.
    const Case cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/?q=a&b=$(rm -rf ~)", false}, // spaces
        {"https://example.com/?q=a&b=$(id)", true},        // one argument, no shell: harmless
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 21), false},
        {"https://example.com/\x7f", false},
        {" https://example.com", false},
        {"--help", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // Emptied for each row, so the count below belongs to this address alone: one message for
        // a refusal, none for an accepted address.
        messages.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u) << c.url;
        if (c.accepted) expected.push_back(c.url);
    }
    // Compared as a whole list, so a refused address that was still recorded, or a change of
    // order, fails here.
    EXPECT_EQ(Application::openedUrls(), expected);
}

// Off the headless path the address reaches xdg-open as one argument, no shell involved.
TEST_F(ApplicationTest, DesktopOpenPassesTheAddressAsOneArgument) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/lanerush-app-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    fs::path dir = tmpl;
    fs::path out = dir / "args";
    {
        std::ofstream script(dir / "xdg-open");
        // The script prints its argument count and its first argument to a .tmp file and then
        // renames it. The loop below waits for the final name to exist, so it can't read a
        // half-written file.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out.string() << ".tmp\"\n"
               << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
    }
    chmod((dir / "xdg-open").c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    // getenv gives null when the variable is unset, which a std::string can't be built from. The
    // copy also stays valid once the environment is changed.
    const std::string savedPath = oldPath ? oldPath : "";
    // Characters a shell would act on, but no space, so the address passes the check and arrives
    // unchanged only if no shell reads it.
    const std::string url = "https://example.com/?a=1&b=$(touch%20x);c='d'";
    Application::SetHeadless(false);
    bool opened = false;
    {
        // The script's directory comes first, ahead of any installed xdg-open. The old path stays
        // behind it because the script itself needs mv.
        ScopedEnv path("PATH", (dir.string() + ":" + savedPath).c_str());
        opened = Application::OpenURL(url);
    }
    ASSERT_TRUE(opened);
    // Only the headless path fills this list; a real start leaves it empty.
    EXPECT_TRUE(Application::openedUrls().empty());

    // The child runs on its own: wait for what it writes, for as long as a machine loaded many
    // times over may take to start a shell, rather than for a fixed time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out)) << "xdg-open was never started";
    std::ifstream in(out);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The leading 1 is the argument count, so an address split into several arguments fails even
    // if its first part looks right.
    EXPECT_EQ(text, "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "x"));
    fs::remove_all(dir);
}

TEST_F(ApplicationTest, FocusReachesActiveComponentsOnlyOnChange) {
    Scene scene;
    Scene::SetActive(&scene);
    FocusRecorder* on = nullptr;
    FocusRecorder* hidden = nullptr;
    FocusRecorder* disabled = nullptr;
    // One component can be reached, one sits on an inactive object and one is itself disabled.
    // Both are switched off before any focus change is sent.
    scene.Load([&](Scene& s) {
        on = s.CreateGameObject("on")->AddComponent<FocusRecorder>();
        hidden = s.CreateGameObject("hidden")->AddComponent<FocusRecorder>();
        hidden->gameObject()->SetActive(false);
        disabled = s.CreateGameObject("disabled")->AddComponent<FocusRecorder>();
        disabled->setEnabled(false);
    });

    EXPECT_TRUE(Application::isFocused());
    Application::SetFocus(true); // no change: nothing sent
    Application::SetFocus(false);
    Application::SetFocus(false);
    Application::SetFocus(true);
    // Four calls starting from focused: true is no change, false is sent, the second false is no
    // change, true is sent. That leaves false, true.
    EXPECT_EQ(on->calls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(hidden->calls.empty());
    EXPECT_TRUE(disabled->calls.empty());
    EXPECT_TRUE(Application::isFocused());
    // Detached while the local scene still exists; this also sets up the case without a scene
    // below.
    Scene::SetActive(nullptr);

    Application::SetFocus(false); // no scene: recorded, nothing to reach
    EXPECT_FALSE(Application::isFocused());
}

// Two reload requests before the loop looks count as one. reloadRequested only looks, while
// TakeReloadRequest also clears, so the second take finds nothing.
TEST_F(ApplicationTest, RequestsAreFlagsTheLoopTakes) {
    EXPECT_FALSE(Application::TakeReloadRequest());
    Application::ReloadScene();
    Application::ReloadScene();
    EXPECT_TRUE(Application::reloadRequested());
    EXPECT_TRUE(Application::TakeReloadRequest());
    EXPECT_FALSE(Application::TakeReloadRequest());

    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationTest, ScreenSleepReachesTheBackend) {
    std::vector<bool> applied;
    Application::SetScreenNeverSleep(true); // before the backend is up
    Application::SetScreenSleepHandler([&](bool never) { applied.push_back(never); });
    Application::SetScreenNeverSleep(true);
    Application::SetScreenNeverSleep(false);
    // Of the two true settings, one before and one after the handler is set, exactly one reaches
    // it; the change to false is the second call.
    EXPECT_EQ(applied, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Application::screenNeverSleep());
}

} // namespace
