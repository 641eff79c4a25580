// A mis-wired game scene is said at once: each fault once on the debug log, and as a failure of
// the test that caused it. A scene built in part, as many tests build one, lacks things by design.
#include "app/backends.hpp"
#include "platform/log.hpp"
#include "platform/physics.hpp"
#include "platform/prefs.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"
#include "support/harness.hpp"
#include "support/wiring_faults.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// No scene here contains one, so looking it up has to fail. The expected message spells out its
// name and namespace, so renaming or moving it changes that text.
class Lonely : public ComponentOf<Lonely> {};

// Child 0 has a text, child 1 has none and index 2 is past the end: one index for each outcome of
// SetChildText.
GameObject* BuildPanel(Scene& scene) {
    GameObject* panel = CreateUIObject(scene, "Panel");
    CreateUIObject(scene, "Label", panel->transform())->AddComponent<Text>();
    CreateUIObject(scene, "Icon", panel->transform());
    return panel;
}

TEST(WiringFaultTest, AWholeSceneReportsWhatItsCallersFindMissing) {
    struct Case {
        const char* what;
        std::function<void(GameObject* panel)> call;
        const char* fault; // "" for none
    } cases[] = {
        {"a text that is there", [](GameObject* p) { Ui::SetChildText(p, {0}, "x"); }, ""},
        {"a child past the end", [](GameObject* p) { Ui::SetChildText(p, {2}, "x"); },
         "Ui::SetChildText found no child at {2} under \"Panel\""},
        {"a child without a text", [](GameObject* p) { Ui::SetChildText(p, {1}, "x"); },
         "Ui::SetChildText found no text at {1} under \"Panel\""},
        {"a child under a missing parent",
         [](GameObject*) {
             Ui::ShowChild(nullptr, {0, 1}, true);
         },
         "Ui::ShowChild found no child at {0,1} under a missing object"},
        {"a missing text", [](GameObject*) { Ui::SetText(nullptr, "x"); },
         "Ui::SetText on a missing text"},
        {"a missing object", [](GameObject*) { Ui::Show(nullptr, false); },
         "Ui::Show on a missing object"},
        {"a controller the scene has", [](GameObject*) { FindInstance<Text>(); }, ""},
        {"a controller the scene lacks", [](GameObject*) { FindInstance<Lonely>(); },
         "no (anonymous namespace)::Lonely in the scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* panel = nullptr;
        Harness h([&](Scene& scene) {
            panel = BuildPanel(scene);
            // Without this the scene counts as built in part, and the faults below would not be
            // reported.
            scene.MarkComplete();
        });
        // Starts after the scene is built, so it collects what the call reports and not what the
        // building did.
        ExpectWiringFaults faults;
        c.call(panel);
        // An empty string begins with the terminating zero, so *c.fault is false and no fault is
        // expected. The whole list is compared, so a fault reported twice fails as well.
        const std::vector<std::string> expected =
            *c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{};
        EXPECT_EQ(faults.faults(), expected);
    }
}

TEST(WiringFaultTest, ASceneBuiltInPartOrStillLoadingReportsNothing) {
    ExpectWiringFaults faults;
    // Leaves out MarkComplete, so the bad index, the null object and the failed lookup that follow
    // must all stay silent.
    Harness partial([](Scene& scene) { BuildPanel(scene); });
    Ui::SetChildText(partial.FindPath("Panel"), {5}, "x");
    Ui::Show(nullptr, true);
    FindInstance<Lonely>();
    Harness loading([](Scene& scene) {
        // Marking early does not count until the builder returns, so a lookup made while loading
        // stays silent too.
        scene.MarkComplete();
        EXPECT_FALSE(scene.isComplete()); // the builder has not finished
        FindInstance<Lonely>();
    });
    EXPECT_TRUE(faults.faults().empty());
}

TEST(WiringFaultTest, EachFaultIsLoggedOnceAndFailsTheTestEveryTime) {
    // Empties the log so that the count below covers this test alone.
    Debug::Clear();
    {
        ExpectWiringFaults faults;
        Debug::WiringFault("the test's own fault");
        Debug::WiringFault("the test's own fault");
        // Both reports are collected, although the log keeps a single line for them.
        EXPECT_EQ(faults.faults().size(), 2u);
    }
    EXPECT_EQ(std::count(Debug::Lines().begin(), Debug::Lines().end(),
                         "wiring fault: the test's own fault"),
              1);
    // The collector is gone, so the fault becomes a test failure, which this macro catches and
    // expects. It comes though the same text was logged before: just the logging happens once.
    EXPECT_NONFATAL_FAILURE(Debug::WiringFault("the test's own fault"),
                            "wiring fault: the test's own fault");
}
} // namespace

namespace {
// Puts the program's own choice back, however the test ends.
struct BackendsChosenAgain {
    ~BackendsChosenAgain() {
        ChooseBackends();
        PlayerPrefs::Close();
    }
};

TEST(WiringFaultTest, WithoutChosenBackendsTheGamePlaysInMemoryAndSaysSo) {
    // Declared first and so destroyed last, after the scene and its physics world are gone.
    BackendsChosenAgain restore;
    ExpectWiringFaults faults;
    // Both choices are shared by the whole program, so later tests would run without backends if
    // they were not put back.
    PlayerPrefs::UseStore(nullptr);
    CollisionWorld::Use(nullptr);

    PlayerPrefs::Open("/nonexistent/prefs.sqlite3");
    EXPECT_FALSE(PlayerPrefs::isOpen());
    // Values can be written and read back without a store, but Save returns false because nothing
    // is kept.
    PlayerPrefs::SetInt("Money", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), 7);
    EXPECT_FALSE(PlayerPrefs::Save());

    // A bare scene that is not marked complete. A backend that was not chosen is reported all the
    // same, unlike a missing object.
    Scene scene;
    PhysicsWorld& physics = scene.Service<PhysicsWorld>();
    EXPECT_TRUE(physics.RaycastAll({0, 0, -5}, {0, 0, 1}, 10, ~0).empty());

    EXPECT_EQ(faults.faults(), (std::vector<std::string>{
                                   "PlayerPrefs::Open before a store was chosen",
                                   "a physics world made before a collision library was chosen"}));
}
} // namespace
