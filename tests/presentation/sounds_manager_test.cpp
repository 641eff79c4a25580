// The sound player: the tables, the on/off rules, loops, one-shots and the delayed stops.
#include "support/test_scene.hpp"

#include <optional>

namespace {

class SoundsTest : public TestSceneTest {
protected:
    // The car's engine and horn clips are taken from its type.
    void SetUp() override {
        // The base class builds the scene that `t` points into, so it has to run before the cars
        // are used.
        TestSceneTest::SetUp();
        t.cars->InitializeParams();
    }
    SoundsManager& S() { return *t.sounds; }
    // Started clips and one-shots are recorded as different kinds of event, so a one-shot is not
    // counted here, nor a started loop in OneShots.
    int Plays(const std::string& source, const std::string& clip) {
        return Events(AudioEvent::Kind::Play, source, clip);
    }
    int OneShots(const std::string& source, const std::string& clip) {
        return Events(AudioEvent::Kind::OneShot, source, clip);
    }
    // The engine loop as Part of driving starts it.
    void EngineLoop() {
        // FROM_PARAMETER plays the clip given as the third argument instead of looking one up in
        // the table.
        S().PlaySound(EnumSounds::FROM_PARAMETER, MainSource(), car().m_SoundAccelearate);
    }
};

TEST_F(SoundsTest, LooksUpClipsByBodyType) {
    struct Case {
        EnumCarsType type;
        const char* engine;
        const char* horn;
    } cases[] = {
        {EnumCarsType::SEDAN, "ACC_SEDAN", "HORN_SEDAN"},
        {EnumCarsType::HATCH_BACK, "ACC_HATCH_BACK", "HORN_HATCH_BACK"},
        {EnumCarsType::JEEP, "ACC_JEEP", "HORN_JEEP"},
        {EnumCarsType::OFF_ROAD, "ACC_OFF_ROAD", "HORN_OFF_ROAD"},
        {EnumCarsType::SPORTS, "ACC_SPORTS", "HORN_SPORTS"},
        {EnumCarsType::OTHER, nullptr, nullptr},
        {EnumCarsType::VAN, nullptr, nullptr},
        {EnumCarsType::BUS, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto engine = S().GetCarAccelerateSoundFromType(c.type);
        auto horn = S().GetCarHornSoundFromType(c.type);
        // A type without clips gives null, and both sides then become an empty name. This lets one
        // comparison cover the types with sounds and those without.
        EXPECT_EQ(engine ? engine->name() : "", c.engine ? c.engine : "");
        EXPECT_EQ(horn ? horn->name() : "", c.horn ? c.horn : "");
    }
}

TEST_F(SoundsTest, FirstRowOfAMemberWinsAndAMissingRowGivesNothing) {
    auto first = S().GetSound(EnumSounds::BUTTON);
    // A second row for the same member, with a different clip, is put at the end; the lookup must
    // still return the clip fetched before.
    S().m_Sounds.push_back({EnumSounds::BUTTON, AudioClip::Create("other", {0.1f}, 8000)});
    EXPECT_EQ(S().GetSound(EnumSounds::BUTTON), first);
    EXPECT_EQ(S().GetSound(EnumSounds::NONE), nullptr);
    // With no rows left, the request finds no clip and the music source must end up empty.
    S().m_Musics.clear();
    S().PlayMusic(EnumMusic::MENU);
    EXPECT_EQ(ClipOf(MusicSource()), "");
}

TEST_F(SoundsTest, WithEffectsOffEveryRequestOnlyEmptiesTheMainSource) {
    EngineLoop();
    // Both sources are loaded while effects are still on, so the checks below can tell the one
    // that gets emptied from the one that keeps its clip.
    S().PlaySound(EnumSounds::FROM_PARAMETER, HornSource(), car().m_Horn);
    h->Audio().ClearEvents();
    GlobalInfo::g_SoundOn = false;
    for (EnumSounds sound : {EnumSounds::BUTTON, EnumSounds::CLOSE_CALL, EnumSounds::NONE,
                             EnumSounds::FROM_PARAMETER, EnumSounds::Three21Go}) {
        SCOPED_TRACE(SoundName(sound));
        S().PlaySound(sound, HornSource(), car().m_Horn);
        // The first request empties the source; the later ones show that no kind of sound fills it
        // again.
        EXPECT_EQ(ClipOf(MainSource()), "");
        EXPECT_EQ(ClipOf(HornSource()), "HORN_SEDAN"); // the source passed is left alone
    }
    EXPECT_EQ(OneShots("HornFenceSource", "BUTTON") + OneShots("HornFenceSource", "CLOSE_CALL"), 0);
}

TEST_F(SoundsTest, OneShotsTakeOverTheSourceAndSetPitchAsTheirRowSays) {
    StartRun();
    EngineLoop();
    // 1.4 stands for a pitch set by driving. The CLOSE_CALL row leaves it as it is, while the
    // BUTTON row further down puts it back to 1.
    MainSource()->setPitch(1.4f);
    S().PlaySound(EnumSounds::CLOSE_CALL, MainSource());
    EXPECT_FLOAT_EQ(MainSource()->pitch(), 1.4f); // pitch unchanged
    EXPECT_EQ(ClipOf(MainSource()), "CLOSE_CALL");
    EXPECT_EQ(OneShots("SoundSource", "CLOSE_CALL"), 1);

    // The one-shot replaced the loop's clip, so the loop starts again from the top.
    EngineLoop();
    // Two starts in all: the loop's first one and the one after the close call. Without the
    // one-shot in between, the second request would have found its own clip and done nothing.
    EXPECT_EQ(Plays("SoundSource", "ACC_SEDAN"), 2);

    MainSource()->setPitch(1.4f);
    S().PlaySound(EnumSounds::BUTTON, MainSource());
    EXPECT_FLOAT_EQ(MainSource()->pitch(), 1.0f);
}

TEST_F(SoundsTest, DrivingOnlySoundsPlayOnlyWhileDriving) {
    for (EnumGameState state : {EnumGameState::PAUSED, EnumGameState::GAMEOVER,
                                EnumGameState::STARTING, EnumGameState::ACCIDENT}) {
        // The state is written directly, without stepping a frame, so the sound player is the only
        // code that reacts to it.
        t.game->m_GameState = state;
        for (EnumSounds sound :
             {EnumSounds::CAR_SKIT, EnumSounds::CAR_SKITShort, EnumSounds::COLLISION_WITH_SIDE})
            S().PlaySound(sound, HornSource());
    }
    // Checked once after all twelve requests, four states by three sounds, since one event from
    // any of them is enough to fail.
    EXPECT_TRUE(h->Audio().events().empty());
    t.game->m_GameState = EnumGameState::PLAYING;
    S().PlaySound(EnumSounds::CAR_SKIT, MainSource());
    EXPECT_EQ(OneShots("SoundSource", "CAR_SKIT"), 1);
}

TEST_F(SoundsTest, ALoopRequestWithTheClipItHoldsDoesNotRestart) {
    EngineLoop();
    // The source already holds ACC_SEDAN, so the repeated request is ignored. Driving code can
    // therefore ask for the engine again and again without making it stutter.
    EngineLoop();
    EXPECT_EQ(Plays("SoundSource", "ACC_SEDAN"), 1);
    EXPECT_TRUE(MainSource()->loop());
    // Asking for NONE is the way to silence a source: it takes the clip away and stops playback.
    S().PlaySound(EnumSounds::NONE, MainSource());
    EXPECT_EQ(ClipOf(MainSource()), "");
    EXPECT_FALSE(MainSource()->isPlaying());
}

TEST_F(SoundsTest, MenuMusicRunsOnAndGameplayMusicRestarts) {
    S().PlayMusic(EnumMusic::MENU);
    // The second request finds the menu clip in place and lets it play on, so moving between menus
    // does not cut the music. Gameplay music starts over on each request, hence the count of 2
    // below.
    S().PlayMusic(EnumMusic::MENU);
    EXPECT_EQ(Plays("MusicSource", "MENU"), 1);
    S().PlayMusic(EnumMusic::GAMEPLAY);
    S().PlayMusic(EnumMusic::GAMEPLAY);
    EXPECT_EQ(Plays("MusicSource", "GAMEPLAY"), 2);
    EXPECT_TRUE(MusicSource()->loop());

    // The switch takes effect at the next PlayMusic call, which empties the source instead of
    // filling it.
    GlobalInfo::g_MusicOn = false;
    S().PlayMusic(EnumMusic::MENU);
    EXPECT_EQ(ClipOf(MusicSource()), "");
    EXPECT_FALSE(MusicSource()->isPlaying());
}

TEST_F(SoundsTest, DelayedStopRestoresTheEngineOnlyIfTheSkidStillPlays) {
    StartRun();
    struct Case {
        const char* name;
        std::optional<EnumSounds> between; // played on the main source before the stop runs
        bool restored;
    } cases[] = {
        {"skid still playing", std::nullopt, true},
        {"a click replaced it", EnumSounds::BUTTON, false},
        // Silenced (pause, game over): nothing is left to stop, the engine stays off.
        {"main source silenced", EnumSounds::NONE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S().PlaySound(EnumSounds::CAR_SKIT, MainSource());
        // Marks the car as skidding. The delayed stop clears this mark only when it also brings
        // the engine back, so the two results are opposite in each case.
        t.cars->SetSkitTrueFalse(true);
        // The last argument picks the source: false is the main one, true the horn's.
        S().StopSoundAfterTime(0.5f, EnumSounds::CAR_SKIT, false);
        EXPECT_EQ(S().m_soundToStopAfterTime, EnumSounds::CAR_SKIT);
        if (c.between) S().PlaySound(*c.between, MainSource());
        t.game->m_GameState = EnumGameState::PAUSED; // keeps the car from restarting the engine
        // Half a second is 30 frames, and one more makes sure the stop has run.
        Step(31);
        EXPECT_EQ(ClipOf(MainSource()) == "ACC_SEDAN", c.restored);
        EXPECT_EQ(t.cars->m_CarSkitting, !c.restored);
        // The skid sound plays only in this state, so the next case needs it back before its first
        // request.
        t.game->m_GameState = EnumGameState::PLAYING;
    }
}

TEST_F(SoundsTest, SilencingTheHornSourceKeepsTheSkidStopOnTheMainSource) {
    StartRun();
    S().PlaySound(EnumSounds::CAR_SKIT, MainSource());
    t.cars->SetSkitTrueFalse(true);
    // Two stops are pending from here on. The horn's runs first, after 0.1 seconds, and must not
    // wipe the remembered CAR_SKIT that the main one compares with when it runs at 0.5.
    S().StopSoundAfterTime(0.5f, EnumSounds::CAR_SKIT, false);
    // A steering squeal ends on the horn source meanwhile.
    S().StopSoundAfterTime(0.1f, EnumSounds::NONE, true);
    EXPECT_EQ(S().m_soundToStopAfterTime, EnumSounds::CAR_SKIT); // scheduling leaves it
    t.game->m_GameState = EnumGameState::PAUSED;
    Step(31);
    // Both stops have run by now: the horn source is silent, and the main one has gone from the
    // skid back to the engine.
    EXPECT_EQ(ClipOf(HornSource()), "");
    EXPECT_EQ(ClipOf(MainSource()), "ACC_SEDAN");
    EXPECT_FALSE(t.cars->m_CarSkitting);
}

TEST_F(SoundsTest, DelayedStopsAreNeverCancelled) {
    StartRun();
    t.game->m_GameState = EnumGameState::PAUSED;
    S().PlaySound(EnumSounds::FROM_PARAMETER, HornSource(), car().m_Horn);
    S().StopSoundAfterTime(0.2f, EnumSounds::NONE, true);
    S().StopSoundAfterTime(1.0f, EnumSounds::NONE, true);
    // 13 frames are about 0.22 seconds: past the first stop, well before the second.
    Step(13);
    EXPECT_EQ(ClipOf(HornSource()), "");
    // The horn pressed again in between is still silenced by the second, older request.
    S().PlaySound(EnumSounds::FROM_PARAMETER, HornSource(), car().m_Horn);
    // 43 frames in all, about 0.72 seconds. The new horn still sounds, because the first stop is
    // spent and the second is not due yet.
    Step(30);
    EXPECT_EQ(ClipOf(HornSource()), "HORN_SEDAN");
    // 63 frames in all pass the one-second mark, so the stop asked for before this horn press now
    // silences it.
    Step(20);
    EXPECT_EQ(ClipOf(HornSource()), "");
}

} // namespace
