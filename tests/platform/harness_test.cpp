// The harness drives the real frame loop: touches reach the interface, buttons press by path,
// the log and the null audio record are readable, time advances by whole frames.
#include "support/harness.hpp"

#include "platform/audio.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/log.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

namespace {

class Beeper : public ComponentOf<Beeper> {
public:
    int clicks = 0, presses = 0, releases = 0;
    void Start() override {
        Button* b = gameObject()->GetComponent<Button>();
        b->onClick.AddListener([this] {
            ++clicks;
            Debug::Log("click");
            gameObject()->GetComponent<AudioSource>()->PlayOneShot(
                AudioClip::Create("beep", std::vector<float>(4410, 0.1f), 44100));
        });
        b->onPointerDown.AddListener([this] { ++presses; });
        b->onPointerUp.AddListener([this] { ++releases; });
    }
};

void BuildOneButton(Scene& s) {
    GameObject* canvas = CreateUIObject(s, "Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = CreateUIObject(s, "Gameplay", canvas->transform());
    auto* full = panel->GetComponent<RectTransform>();
    full->setAnchorMin({0, 0});
    full->setAnchorMax({1, 1});
    full->setSizeDelta({0, 0});
    GameObject* button = CreateUIObject(s, "BtnHorn", panel->transform());
    auto* rt = button->GetComponent<RectTransform>();
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({0, 0});
    rt->setPivot({0, 0});
    rt->setAnchoredPosition({100, 100});
    rt->setSizeDelta({200, 200});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    button->AddComponent<AudioSource>();
    button->AddComponent<Beeper>();
}

} // namespace

TEST(Harness, ButtonsPressByPathAndByTouch) {
    Screen::SetSize(1920, 1080);
    Harness h(BuildOneButton);
    h.Step();
    Beeper* beeper = h.FindPath("Canvas/Gameplay/BtnHorn")->GetComponent<Beeper>();

    EXPECT_TRUE(h.PressButton("Canvas/Gameplay/BtnHorn"));
    EXPECT_FALSE(h.PressButton("Canvas/Gameplay/Nothing"));
    EXPECT_EQ(beeper->clicks, 1);

    // A finger on the button goes through the frame loop's pointer routing.
    h.TouchDown(0, {150, 150});
    h.Step();
    EXPECT_EQ(beeper->presses, 2);
    h.TouchUp(0, {150, 150});
    h.Step();
    EXPECT_EQ(beeper->clicks, 2);
    EXPECT_EQ(beeper->releases, 2);

    // Held, then released outside: no click.
    EXPECT_TRUE(h.HoldButton("Canvas/Gameplay/BtnHorn", true));
    h.Step(3);
    h.TouchDown(1, {1500, 900});
    h.TouchUp(1, {1500, 900});
    h.Step(2);
    EXPECT_EQ(beeper->clicks, 2);

    // A hidden button cannot be pressed.
    h.FindPath("Canvas/Gameplay")->SetActive(false);
    EXPECT_FALSE(h.PressButton("Canvas/Gameplay/BtnHorn"));

    int logged = 0;
    for (const auto& line : h.Log()) logged += line == "click";
    EXPECT_EQ(logged, 2);
    int beeps = 0;
    for (const auto& e : h.Audio().events()) beeps += e.kind == AudioEvent::Kind::OneShot && e.clip == "beep";
    EXPECT_EQ(beeps, 2);
}

TEST(Harness, StepsWholeFramesAtTheFixedFrameTime) {
    Harness h([](Scene& s) { s.CreateGameObject("empty"); });
    h.StepSeconds(1.0f);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    h.StepSeconds(0.01f); // less than a frame still takes one
    EXPECT_EQ(Time::frameCount(), 61);
}
