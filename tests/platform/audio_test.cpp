/*
 * Tests sound from AudioSource and AudioClip down to the device. Most tests use the silent device,
 * which can list what it was told to play, and move time on by calling AudioSystem::Update. The
 * loopback tests let OpenAL mix into memory and measure loudness and frequency. AudioSystem is
 * shared by the whole process, so both fixtures install their device in SetUp and go back to the
 * default one in TearDown. Pitch and volume changes reach the device at the next Update, so tests
 * make the change, update, and only then look or render.
 */
#include "platform/audio.hpp"
#include "platform/backends/null_audio/null_audio_device.hpp"
#include "platform/backends/openal/open_audio.hpp"
#include "platform/backends/openal/openal_audio_device.hpp"
#include "platform/scene.hpp"
#include "support/run_game.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <numbers>
#include <stdexcept>

namespace {

// The sample count is cut to a whole number: 0.5 s at 1000 samples per second gives 500 zeros. The
// low rate keeps the buffers small where only the length matters.
std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds, int rate = 1000) {
    return AudioClip::Create(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.0f),
                             rate);
}

// The phase comes from the index in double precision and isn't summed up, so a long tone doesn't
// drift. At half amplitude the RMS is about 0.35, well above the 0.1 the loopback tests ask for,
// and two such tones together still stay within full scale.
std::shared_ptr<AudioClip> Sine(float hz, int rate, float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
    return AudioClip::Create("sine", std::move(s), rate);
}

using Kind = AudioEvent::Kind;

// Some tests call SetUp again for each row of a table. That gives a fresh device and a new Car in
// the same scene, and device, car and source then point to the new ones.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem::Get().SetDevice(nullptr);
        AudioSystem::Get().setMasterVolume(1.0f);
        // With no device given, AudioSystem falls back to a silent one, which it owns. This
        // pointer is borrowed, so a test that changes the device has to ask for the new one.
        device = AudioSystem::Get().nullDevice();
        ASSERT_NE(device, nullptr);
        // The tests read the event list, so keeping it is asked for here.
        device->KeepEvents(true);
        car = scene.CreateGameObject("Car");
        source = car->AddComponent<AudioSource>();
    }
    void TearDown() override { AudioSystem::Get().SetDevice(nullptr); }

    // Frames of 10 ms, as the engine loop would step.
    static void Run(float seconds) {
        // Rounded to the nearest frame, so a quotient just below a whole number doesn't lose one:
        // 2.25 s gives 225 steps.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / 0.01f)); i < n; ++i)
            AudioSystem::Get().Update(0.01f);
    }
    // Copies the matching events in the order the device recorded them, so the result stays valid
    // when more events arrive or the list is cleared.
    std::vector<AudioEvent> EventsOf(Kind kind) const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : device->events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // The clip has to be set before Play, because Play without a clip starts nothing.
    void PlayEngineLoop() {
        source->setClip(engine);
        source->setLoop(true);
        source->Play();
    }

    Scene scene;
    NullAudioDevice* device = nullptr;
    GameObject* car = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> engine = Silence("engine", 1.0f);
    std::shared_ptr<AudioClip> skid = Silence("skid", 0.5f);
};

TEST(AudioClipTest, LengthAndSampleRange) {
    // Four samples at 8 per second last 0.5 s. Values beyond full scale are clamped to 1 or -1,
    // and NaN becomes silence.
    auto clip = AudioClip::Create("c", {2.0f, -3.0f, NAN, 0.25f}, 8);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->data(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.25f}));
    // A rate of zero has no meaningful length, so it is refused on creation.
    EXPECT_THROW(AudioClip::Create("bad", {0.0f}, 0), std::invalid_argument);
}

TEST_F(AudioSourceTest, DefaultsAreASilentUnloopedSource) {
    EXPECT_EQ(source->clip(), nullptr);
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
    EXPECT_FALSE(source->mute());
    EXPECT_FALSE(source->playOnAwake());
    source->Play(); // no clip: nothing to play
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device->events().empty());
}

TEST_F(AudioSourceTest, LoopPlaysOnAndWrapsItsPosition) {
    PlayEngineLoop();
    Run(2.25f);
    EXPECT_TRUE(source->isPlaying());
    // After 2.25 s a clip of one second is a quarter into its third pass. The tolerance covers the
    // rounding of 225 added steps.
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    // Wrapping round is not a new start: three passes, one Play event.
    ASSERT_EQ(device->events().size(), 1u);
    const AudioEvent& e = device->events()[0];
    EXPECT_EQ(e.kind, Kind::Play);
    EXPECT_EQ(e.source, "Car");
    EXPECT_EQ(e.clip, "engine");
    EXPECT_TRUE(e.loop);

    // Turning the loop off lets the current pass finish.
    source->setLoop(false);
    // The position goes from 0.25 to 0.95, still inside the pass. The next 0.1 s takes it past
    // 1.0, where the sound now ends.
    Run(0.7f);
    EXPECT_TRUE(source->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->soundingVoices(), 0);
}

TEST_F(AudioSourceTest, ReplacingTheClipStopsTheLoop) {
    PlayEngineLoop();
    Run(0.1f);
    source->setClip(engine); // the same clip: the loop runs on
    EXPECT_TRUE(source->isPlaying());

    source->setClip(skid);
    // The old sound ends inside setClip itself, with no Update in between, and the new clip
    // doesn't start on its own.
    EXPECT_FALSE(source->isPlaying());
    auto stops = EventsOf(Kind::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].clip, "engine");
    // The event carries the device's time, which is 0.1 after ten steps of 10 ms.
    EXPECT_NEAR(stops[0].time, 0.1, 1e-4);
    EXPECT_EQ(device->soundingVoices(), 0);
}

// The long skid: the skid becomes the clip (the engine loop stops), plays once, and the
// engine loop is started again afterwards.
TEST_F(AudioSourceTest, OneShotOverAReplacedClipThenTheLoopAgain) {
    PlayEngineLoop();
    source->setClip(skid);
    // Nothing is sounding since the clip was replaced, so it is the one-shot alone that makes
    // isPlaying true here and false after 0.6 s.
    source->PlayOneShot(skid);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip(), skid);
    auto shots = EventsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FALSE(shots[0].loop); // the source still loops; its one-shots never do
    Run(0.6f);
    EXPECT_FALSE(source->isPlaying());

    source->setClip(engine);
    source->Play();
    Run(3.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotEndsAfterItsLengthOverPitch) {
    struct Case {
        float pitch;
        float ends; // seconds
    };
    // The time to the end is the skid's 0.5 s divided by the pitch, so pitch 2 ends at 0.25 s and
    // pitch 0.5 at 1 s.
    for (const Case c : {Case{1.0f, 0.5f}, Case{2.0f, 0.25f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        source->setPitch(c.pitch);
        source->PlayOneShot(skid);
        // Looks 30 ms before the end and 20 ms after it, so a frame or two of rounding doesn't
        // matter. Each row starts on a source that has gone silent again.
        Run(c.ends - 0.03f);
        EXPECT_TRUE(source->isPlaying());
        Run(0.05f);
        EXPECT_FALSE(source->isPlaying());
    }
    source->setPitch(0.0f); // held still: never ends
    source->PlayOneShot(skid);
    Run(5.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainSound) {
    PlayEngineLoop();
    source->PlayOneShot(skid);
    source->PlayOneShot(skid, 0.5f);
    EXPECT_EQ(source->clip(), engine);
    // The loop and two one-shots are three voices; a second one-shot doesn't replace the first.
    EXPECT_EQ(device->soundingVoices(), 3);
    auto shots = EventsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[1].volume, 0.5f);

    // A new clip ends the main sound only; the one-shots play out.
    source->setClip(nullptr);
    EXPECT_TRUE(source->isPlaying());
    Run(0.6f);
    EXPECT_FALSE(source->isPlaying());
    // The one Stop is the main sound's, ended by the clip change. One-shots that simply run out
    // record no Stop.
    EXPECT_EQ(EventsOf(Kind::Stop).size(), 1u);
}

TEST_F(AudioSourceTest, StopEndsTheMainSoundAndEveryOneShot) {
    PlayEngineLoop();
    source->PlayOneShot(skid);
    source->PlayOneShot(engine);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // One Stop for each of the three voices.
    EXPECT_EQ(EventsOf(Kind::Stop).size(), 3u);
    EXPECT_EQ(device->soundingVoices(), 0);
    source->Stop(); // stopping a silent source records nothing more
    EXPECT_EQ(EventsOf(Kind::Stop).size(), 3u);
}

TEST_F(AudioSourceTest, SettingChangesReachTheDeviceAtTheNextUpdate) {
    // pitch and volume are the values the device should be told, not the ones set on the source.
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> change;
        float pitch;
        float volume;
    };
    // Volume is capped at 1, a negative pitch becomes 0, and mute is sent as volume 0. The source
    // and master volumes multiply: 0.5 times 0.5 gives 0.25.
    const Case cases[] = {
        {"volume", [](AudioSource& s) { s.setVolume(0.4f); }, 1.0f, 0.4f},
        {"volume clamps", [](AudioSource& s) { s.setVolume(1.5f); }, 1.0f, 1.0f},
        {"mute", [](AudioSource& s) { s.setMute(true); }, 1.0f, 0.0f},
        {"pitch", [](AudioSource& s) { s.setPitch(1.6f); }, 1.6f, 1.0f},
        {"negative pitch", [](AudioSource& s) { s.setPitch(-1.0f); }, 0.0f, 1.0f},
        {"master volume",
         [](AudioSource& s) {
             s.setVolume(0.5f);
             AudioSystem::Get().setMasterVolume(0.5f);
         },
         1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh device and source, so no event or setting from the row before counts in this
        // one.
        SetUp();
        source->setVolume(1.0f);
        PlayEngineLoop();
        source->PlayOneShot(skid);
        c.change(*source);
        Run(0.01f);
        auto changes = EventsOf(Kind::Change);
        // The clamped volume ends at 1, the value already in force, so the device has nothing to
        // be told.
        if (c.pitch == 1.0f && c.volume == 1.0f) {
            EXPECT_TRUE(changes.empty()); // nothing changed for the device
        } else {
            ASSERT_EQ(changes.size(), 2u); // the main sound and the one-shot
            for (const AudioEvent& e : changes) {
                EXPECT_FLOAT_EQ(e.pitch, c.pitch);
                EXPECT_FLOAT_EQ(e.volume, c.volume);
            }
        }
        EXPECT_TRUE(source->isPlaying()); // muted or quiet, still playing
        Run(0.01f);
        // A second Update with no new change sends nothing, so events come from changes and not
        // from frames.
        EXPECT_EQ(EventsOf(Kind::Change).size(), changes.size()); // sent once
        // SetUp does this for the next row, but TearDown leaves the master volume alone, so after
        // the last row it would carry over into other tests.
        AudioSystem::Get().setMasterVolume(1.0f);
    }
}

TEST_F(AudioSourceTest, InactiveOrDisabledSourcesAreSilent) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&, GameObject& parent)> silence;
    };
    // Four ways to silence a source, two of them from outside the component: its own object or a
    // parent goes inactive.
    const Case cases[] = {
        {"component disabled", [](AudioSource& s, GameObject&) { s.setEnabled(false); }},
        {"object inactive", [](AudioSource& s, GameObject&) { s.gameObject()->SetActive(false); }},
        {"parent inactive", [](AudioSource&, GameObject& p) { p.SetActive(false); }},
        {"component destroyed", [](AudioSource& s, GameObject&) { Destroy(&s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        GameObject* parent = scene.CreateGameObject("Parent");
        // Makes the car a child, so the parent row can silence it without touching the car itself.
        car->transform()->SetParent(parent->transform(), false);
        PlayEngineLoop();
        source->PlayOneShot(skid);
        c.silence(*source, *parent);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(device->soundingVoices(), 0);
        // Drops the events of the sounds that were cut off, so the empty list below shows that the
        // new Play and PlayOneShot were ignored.
        device->ClearEvents();
        source->Play();
        source->PlayOneShot(skid);
        Run(0.1f);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_TRUE(device->events().empty());
    }
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceWakes) {
    for (bool playOnAwake : {false, true}) {
        SCOPED_TRACE(playOnAwake);
        SetUp();
        GameObject* horn = scene.CreateGameObject("Horn");
        // The object is inactive while the clip and flag are set, so switching it on is the moment
        // the source wakes with both in place. On an active object it would wake before they were
        // set.
        horn->SetActive(false);
        auto* s = horn->AddComponent<AudioSource>();
        s->setClip(engine);
        s->setPlayOnAwake(playOnAwake);
        horn->SetActive(true);
        EXPECT_EQ(s->isPlaying(), playOnAwake);
    }
}

TEST_F(AudioSourceTest, CopiesKeepSettingsButStartSilent) {
    PlayEngineLoop();
    source->setPitch(1.3f);
    source->setVolume(0.2f);
    // The copy shares the clip and takes over loop, pitch and volume. That the original is playing
    // is not copied, and copying doesn't disturb the original.
    GameObject* copy = Instantiate(car);
    auto* s = copy->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip(), engine);
    EXPECT_TRUE(s->loop());
    EXPECT_FLOAT_EQ(s->pitch(), 1.3f);
    EXPECT_FLOAT_EQ(s->volume(), 0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheDeviceStopsEverything) {
    PlayEngineLoop();
    source->PlayOneShot(skid);
    AudioSystem::Get().SetDevice(std::make_unique<NullAudioDevice>());
    // The sounds belonged to the old device and don't move to the new one. The source itself stays
    // usable, and the single voice below is the newly started loop, without the old one-shot.
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_EQ(AudioSystem::Get().nullDevice()->soundingVoices(), 1);
}

// The game's own silent device (headless, or a window without a sound card) plays on for
// hours: it keeps its voices and no list of what it played.
TEST_F(AudioSourceTest, WithoutTheListTheDeviceStillPlaysOutItsVoices) {
    device->KeepEvents(false);
    PlayEngineLoop();
    // Ten seconds of frames, each with a pitch change and a new one-shot, so there is plenty to
    // list if a list were kept. A skid lasts about 0.5 s, so around fifty of them overlap.
    for (int i = 0; i < 1000; ++i) {
        source->setPitch(1.0f + 0.001f * static_cast<float>(i % 2));
        source->PlayOneShot(skid);
        Run(0.01f);
    }
    EXPECT_TRUE(device->events().empty());
    Run(0.6f); // every skid has run out
    EXPECT_EQ(device->soundingVoices(), 1) << "the engine loop";
    source->Stop();
    EXPECT_EQ(device->soundingVoices(), 0);
}

TEST(SilentGameTest, AHeadlessSessionHoldsNoListOfItsSounds) {
    const GameResult r =
        RunGame({"--headless", "--quick-run", "--autopilot", "--sim-seconds", "20", "--seed", "3",
                 "--data-dir", testing::TempDir() + "/lanerush-silent-game"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The game ran inside this process, so the device it used can still be asked for after RunGame
    // returns.
    NullAudioDevice* device = AudioSystem::Get().nullDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->events().empty()) << device->events().size() << " sounds kept";
}

TEST(OpenAudioTest, FailureFallsBackToSilenceAndSaysSoOnce) {
    // An opener that fails as a real one would: it gives the reason in error and returns no
    // device.
    auto fail = [](std::string& error) -> std::unique_ptr<AudioDevice> {
        error = "no card";
        return nullptr;
    };
    // The notice flag lasts for the whole process and an earlier test may have set it. It is
    // cleared so the notice can appear here, and the old value is put back at the end.
    const bool given = NoAudioNoticeGiven();
    SetNoAudioNoticeGiven(false);
    testing::internal::CaptureStderr();
    auto first = OpenAudioOrSilence(fail);
    auto second = OpenAudioOrSilence(fail);
    std::string err = testing::internal::GetCapturedStderr();
    // Two failed openings but one line, which carries the reason the opener gave.
    EXPECT_EQ(err, "lanerush: no audio device (no card); playing without sound\n");
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(second.get()), nullptr);
    SetNoAudioNoticeGiven(given);
}

// Whatever the machine has: a device, or a reason and no chatter from the sound libraries.
TEST(OpenAudioTest, OpeningTheDefaultOutputIsQuiet) {
    std::string error;
    testing::internal::CaptureStderr();
    auto device = OpenALAudioDevice::Open(error);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(device || !error.empty());
}

// Real mixing through OpenAL Soft, rendered into memory.
// A clip made on demand: counts how often its generator ran.
struct Deferred {
    // Shared with the generator, which may still run when this object is gone, and atomic because
    // it may run on a background thread.
    std::shared_ptr<std::atomic<int>> made = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<AudioClip> Clip(int declared, std::vector<float> samples, int rate = 8) {
        // Copies the counter's pointer and the samples into the generator, so it doesn't depend on
        // this object. A declared length of -1 means the length isn't known ahead.
        return AudioClip::CreateDeferred("deferred", rate, declared, [made = made, samples] {
            ++*made;
            return samples;
        });
    }
};

TEST(AudioClipTest, DeferredClipIsMadeOnlyWhenItsSamplesAreNeeded) {
    struct Case {
        const char* what;
        int declared;
        std::vector<float> generated;
        std::vector<float> read; // what data() gives back
        bool madeForLength;      // asking the length makes it
    };
    // The declared length wins over what the generator returns: three samples for a declared two
    // are cut, one for a declared three is filled up with zeros. Clamping and NaN work as for a
    // ready-made clip.
    const Case cases[] = {
        {"length known ahead", 4, {0.5f, 2.0f, NAN, -0.25f}, {0.5f, 1.0f, 0.0f, -0.25f}, false},
        {"length unknown", -1, {0.5f, 0.5f}, {0.5f, 0.5f}, true},
        {"generator makes too many", 2, {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f}, false},
        {"generator makes too few", 3, {0.1f}, {0.1f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Deferred d;
        auto clip = d.Clip(c.declared, c.generated);
        EXPECT_FALSE(clip->ready());
        // The length is asked for before the counter is read, so the counter shows whether asking
        // made the clip. Only an undeclared length has to.
        EXPECT_EQ(clip->samples(), static_cast<int>(c.read.size()));
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.read.size()) / 8.0f);
        EXPECT_EQ(*d.made, c.madeForLength ? 1 : 0);
        EXPECT_EQ(clip->data(), c.read);
        // Read twice, so the counter staying at 1 shows that the samples are kept and not made
        // again.
        EXPECT_EQ(clip->data(), c.read);
        EXPECT_TRUE(clip->ready());
        EXPECT_EQ(*d.made, 1);
    }
    // A bad rate or a missing generator is refused at once and not when the samples are first
    // needed.
    EXPECT_THROW(AudioClip::CreateDeferred("bad", 0, 1, [] { return std::vector<float>{}; }),
                 std::invalid_argument);
    EXPECT_THROW(AudioClip::CreateDeferred("none", 8, 1, nullptr), std::invalid_argument);
}

TEST(AudioClipTest, BackgroundMakingIsWaitedForOnceAndOnlyOnce) {
    Deferred d;
    std::promise<void> release;
    // A shared_future can be copied along with the generator that captures it; a plain future can
    // only be moved.
    std::shared_future<void> gate = release.get_future().share();
    auto clip = AudioClip::CreateDeferred("slow", 8, 2, [made = d.made, gate] {
        gate.wait();
        ++*made;
        return std::vector<float>{0.25f, 0.5f};
    });
    clip->PrepareInBackground();
    // The second request comes while the first is still held, and the count of 1 at the end shows
    // that it started no second run.
    clip->PrepareInBackground();
    EXPECT_FALSE(clip->ready()) << "still held at the gate";
    // Has to come before data(), which waits for the generator and would otherwise never return.
    release.set_value();
    EXPECT_EQ(clip->data(), (std::vector<float>{0.25f, 0.5f})); // waits for the background
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(*d.made, 1);
}

// The silent device only needs lengths: a clip that knows its length is never made for it.
TEST_F(AudioSourceTest, SilentDeviceNeverMakesAClipThatKnowsItsLength) {
    Deferred d;
    // Eight samples at 8 per second make one second, so the run below wraps the loop and ends the
    // one-shot using the declared length alone.
    auto music = d.Clip(8, std::vector<float>(8, 0.5f));
    source->setClip(music);
    source->setLoop(true);
    source->Play();
    source->PlayOneShot(music);
    Run(3.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(EventsOf(Kind::Play).size(), 1u);
    EXPECT_EQ(EventsOf(Kind::OneShot).size(), 1u);
    EXPECT_EQ(*d.made, 0);
}

// Plays a 440 Hz tone through OpenAL's loopback device, which mixes only when asked, so the result
// doesn't depend on a sound card or on real time.
class OpenALLoopbackTest : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        std::string error;
        auto dev = OpenALAudioDevice::OpenLoopback(kRate, error);
        // Without loopback support the test is skipped, not failed. The body doesn't run after a
        // skip in SetUp, so loopback isn't used while it is null.
        if (!dev) {
            std::printf("OpenAL loopback unavailable: %s\n", error.c_str());
            GTEST_SKIP() << "OpenAL loopback unavailable: " << error;
        }
        // Taken before the move: AudioSystem owns the device from the next line on, and this
        // pointer is only borrowed.
        loopback = dev.get();
        AudioSystem::Get().SetDevice(std::move(dev));
        AudioSystem::Get().setMasterVolume(1.0f);
        source = scene.CreateGameObject("Tone")->AddComponent<AudioSource>();
        source->setClip(tone);
        source->setLoop(true);
    }
    void TearDown() override { AudioSystem::Get().SetDevice(nullptr); }

    // Each call moves the mix on by that many frames, one float per frame. Tests also call it just
    // to get past a ramp and throw the result away.
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(frames));
        EXPECT_TRUE(loopback->RenderSamples(out.data(), frames));
        return out;
    }
    // Summed in double, so thousands of small squares don't lose precision. The input must not be
    // empty.
    static float Rms(const std::vector<float>& s) {
        double sum = 0.0;
        for (float v : s)
            sum += double(v) * v;
        return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    // From the first to the last rising zero crossing, placed between samples.
    static double Frequency(const std::vector<float>& s) {
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            // Counts a step from below zero to zero or above, so a sample of exactly zero is
            // counted once.
            if (!(s[i - 1] < 0.0f && s[i] >= 0.0f)) continue;
            // Straight-line estimate of where the wave meets zero. Between -0.1 and 0.3 it adds
            // -0.1 / -0.4, a quarter of a sample after the earlier one.
            double t = double(i - 1) + s[i - 1] / double(s[i - 1] - s[i]);
            if (first < 0.0) first = t;
            last = t;
            ++crossings;
        }
        // n crossings span n - 1 whole periods. Crossings at 10, 110 and 210 give 2 / 200 * 44100
        // = 441 Hz. With fewer than two there is no period to measure, and the result is 0.
        return crossings < 2 ? 0.0 : (crossings - 1) / (last - first) * kRate;
    }

    Scene scene;
    OpenALAudioDevice* loopback = nullptr;
    AudioSource* source = nullptr;
    // One second holds a whole number of cycles, so the loop is seamless.
    std::shared_ptr<AudioClip> tone = Sine(440.0f, kRate, 1.0f);
};

TEST_F(OpenALLoopbackTest, PitchScalesTheFrequency) {
    struct Case {
        float startPitch;
        float laterPitch; // set while playing, sent by the next Update
        double hz;
    };
    // Pitch multiplies the tone's 440 Hz. The first three rows keep the starting pitch; the last
    // one changes it while the tone plays.
    for (const Case c : {Case{2.0f, 2.0f, 880.0}, Case{1.0f, 1.0f, 440.0}, Case{0.5f, 0.5f, 220.0},
                         Case{1.0f, 2.0f, 880.0}}) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.startPitch << " then " << c.laterPitch);
        source->setPitch(c.startPitch);
        source->Play();
        Render(2048);
        source->setPitch(c.laterPitch);
        // Sends the new pitch without moving time on.
        AudioSystem::Get().Update(0.0f);
        Render(2048); // past the mixer's pitch ramp
        // Half a second holds at least 110 periods even at 220 Hz, so the estimate fits easily
        // within the 2 percent allowed.
        std::vector<float> out = Render(kRate / 2);
        EXPECT_GT(Rms(out), 0.1f);
        EXPECT_NEAR(Frequency(out), c.hz, c.hz * 0.02);
        source->Stop();
    }
}

TEST_F(OpenALLoopbackTest, SilencingASourceSilencesTheMix) {
    struct Case {
        const char* what;
        std::function<void(AudioSource&)> silence;
        bool withOneShot; // only where the one-shot is meant to end too
    };
    const Case cases[] = {
        {"stop", [](AudioSource& s) { s.Stop(); }, true},
        {"disabled", [](AudioSource& s) { s.setEnabled(false); }, true},
        {"mute", [](AudioSource& s) { s.setMute(true); }, true},
        {"volume 0", [](AudioSource& s) { s.setVolume(0.0f); }, true},
        {"new clip", [](AudioSource& s) { s.setClip(nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes whatever the row before did to the source, so each row starts from an audible
        // one.
        source->setClip(tone);
        source->setMute(false);
        source->setVolume(1.0f);
        source->setEnabled(true);
        source->Play();
        // A new clip ends only the main sound, so a one-shot would rightly go on sounding in that
        // row and is left out.
        if (c.withOneShot) source->PlayOneShot(tone);
        AudioSystem::Get().Update(0.0f);
        // The source must be heard first, or the silence measured afterwards would prove nothing.
        EXPECT_GT(Rms(Render(4096)), 0.1f);
        c.silence(*source);
        AudioSystem::Get().Update(0.0f);
        Render(4096); // the gain ramps down
        EXPECT_LT(Rms(Render(4096)), 1e-3f);
        source->Stop();
    }
}

TEST_F(OpenALLoopbackTest, EachClipIsUploadedOnceAndFreedWithIt) {
    auto other = scene.CreateGameObject("Other")->AddComponent<AudioSource>();
    other->setClip(tone);
    source->Play();
    other->Play();
    source->PlayOneShot(tone);
    // Two sources and a one-shot play the same clip, and it is uploaded only once.
    EXPECT_EQ(loopback->uploadedClips(), 1);
    // Nothing here keeps this clip after the call, so it lives only as long as the one-shot that
    // plays it.
    other->PlayOneShot(Sine(300.0f, kRate, 0.1f));
    EXPECT_EQ(loopback->uploadedClips(), 2);

    // No samples are rendered in between, so it is the 0.2 s given to Update that ends the 0.1 s
    // one-shot.
    AudioSystem::Get().Update(0.2f); // the short one-shot ends and its clip is gone
    EXPECT_EQ(loopback->uploadedClips(), 1);
    source->Stop();
    other->Stop();
    source->setClip(nullptr);
    other->setClip(nullptr);
    // The sources and the fixture each hold the tone, so all of them have to let go before its
    // upload can be freed.
    tone.reset();
    AudioSystem::Get().Update(0.0f);
    EXPECT_EQ(loopback->uploadedClips(), 0);
}

// The real device does not hold a frame up to make a clip: the start waits for the samples,
// made in the background, and sounds once they are there.
TEST_F(OpenALLoopbackTest, ClipNotYetMadeStartsWhenItsSamplesAreReady) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    const std::vector<float> samples = tone->data();
    auto later = AudioClip::CreateDeferred("later", kRate, static_cast<int>(samples.size()),
                                           [gate, samples] {
                                               gate.wait();
                                               return samples;
                                           });
    source->setClip(later);
    source->Play();
    AudioSystem::Get().Update(0.0f);
    // A start that is still waiting for samples already counts as playing, though nothing is
    // heard.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(Rms(Render(4096)), 1e-3f) << "nothing to play yet";
    release.set_value();
    // Waits until the background has finished, so the next Update is certain to find the samples
    // ready.
    later->data();
    AudioSystem::Get().Update(0.0f);
    Render(2048);
    EXPECT_NEAR(Frequency(Render(kRate / 4)), 440.0, 9.0);

    // Stopped while still waiting: it never sounds.
    auto never =
        AudioClip::CreateDeferred("never", kRate, kRate, [gate, samples] { return samples; });
    source->Stop();
    source->setClip(never);
    source->Play();
    source->Stop();
    // Has the samples made after the Stop, so the Update below could start the sound if the
    // waiting start had not been dropped.
    never->data();
    AudioSystem::Get().Update(0.0f);
    // Lets the tone stopped above fade out before the silence is measured.
    Render(4096);
    EXPECT_LT(Rms(Render(4096)), 1e-3f);
}

} // namespace
