// The start-up check of what the game needs: one line per problem, on the worker thread, and the
// game told on its main thread.
#include "platform/backends/local/local_app_services.hpp"
#include "platform/sdk/main_thread_queue.hpp"
#include "platform/sdk/sdks.hpp"
#include "services/app_services_manager.hpp"
#include "support/test_scene.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Scratch content for the checks, in a folder named after the process so that parallel runs stay
// apart; it is wiped before use and deleted on destruction.
struct Folder {
    fs::path dir =
        fs::path(testing::TempDir()) / ("lanerush-app-services-" + std::to_string(getpid()));
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        std::ofstream(dir / "content" / "cars.toml") << "# cars\n";
        // A directory bearing a content file's name: it exists, so a check for mere existence
        // would let it pass.
        fs::create_directories(dir / "content" / "folder.toml");
        // No directory can be created beneath a plain file, so blocker/data fails whatever rights
        // the user has.
        std::ofstream(dir / "blocker") << "a file where a folder should be";
    }
    ~Folder() { fs::remove_all(dir); }
};
} // namespace

TEST(AppServicesCheckTest, SaysEachProblemOnceAndNothingWhenAllIsWell) {
    Folder f;
    using Needs = LocalAppServices::Needs;
    struct Case {
        const char* what;
        Needs needs;
        const char* says; // "" for no problem
    };
    // Each failing case breaks one need and leaves the others empty. An empty font or data folder
    // counts as not needed, otherwise the single problem expected below would be two or three.
    const Case cases[] = {
        {"all well",
         Needs{{f.dir / "content" / "cars.toml"}, "DejaVuSans.ttf", (f.dir / "data").string()}, ""},
        {"missing content", Needs{{f.dir / "content" / "traffic.toml"}, "", ""},
         "traffic.toml cannot be read"},
        {"content is a folder", Needs{{f.dir / "content" / "folder.toml"}, "", ""},
         "folder.toml cannot be read"},
        {"missing font", Needs{{}, "NoSuchFont.ttf", ""}, "NoSuchFont.ttf is missing"},
        {"data folder blocked", Needs{{}, "", (f.dir / "blocker" / "data").string()},
         "is not writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = LocalAppServices::Problems(c.needs);
        if (std::string(c.says).empty()) {
            // The message is evaluated only when the expectation fails, so front() is not reached
            // on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.says), std::string::npos) << problems[0];
    }
    // Folder does not create data; the first case is what makes Problems create it.
    EXPECT_TRUE(fs::is_directory(f.dir / "data")) << "the data folder was not made";
}

class AppServicesTest : public TestSceneTest {
protected:
    // The scene goes first, while the SDK its manager uses still exists. The SDK is unregistered
    // before it is destroyed, and the queue is cleared last so that completions posted up to that
    // point are dropped too.
    void TearDown() override {
        TestSceneTest::TearDown();
        Sdks::SetAppServices(nullptr);
        sdk.reset();
        MainThreadQueue::Get().Clear();
    }
    std::unique_ptr<LocalAppServices> sdk;
};

TEST_F(AppServicesTest, ProblemsAreSaidAndTheGameGoesOn) {
    Folder f;
    std::mutex m;
    std::vector<std::string> said;
    sdk = std::make_unique<LocalAppServices>(
        LocalAppServices::Needs{
            {f.dir / "content" / "missing.toml"}, "", (f.dir / "data").string()},
        [&](const std::string& line) {
            // The worker thread writes the list and the test thread reads it, so both take the
            // lock.
            std::lock_guard lock(m);
            said.push_back(line);
        });
    Sdks::SetAppServices(sdk.get());
    auto* manager =
        h->scene().CreateGameObject("AppServicesManager")->AddComponent<AppServicesManager>();
    Step();
    // The check runs on its own thread: wait for it in real time, generously for a machine
    // loaded many times over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Sleeping alone would not end the wait: the completion is handed over on the main thread, so
    // each round has to run a frame as well.
    while (!manager->m_App && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Step();
    }
    EXPECT_NE(manager->m_App, nullptr) << "the completion never reached the main thread";
    std::lock_guard lock(m);
    // The missing content file is the one problem: the font is left empty and the data folder can
    // be made. m_App was set all the same, so a problem does not hold the game back.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("missing.toml"), std::string::npos);
}
