#include "presentation/sounds_manager.hpp"

#include "game_flow/game_manager.hpp"
#include "game_flow/global_info.hpp"
#include "platform/audio.hpp"
#include "player_car/car_manager.hpp"

namespace {
bool IsPlaying() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->m_GameState == EnumGameState::PLAYING;
}
} // namespace

SoundsManager::SoundsManager() {
    DefineMethod("StopSound", &SoundsManager::StopSound);
    DefineMethod("StopSoundHornandfenceSource", &SoundsManager::StopSoundHornandfenceSource);
}

std::shared_ptr<AudioClip> SoundsManager::GetSound(EnumSounds enumSound) const {
    for (const SoundsContainer& row : m_Sounds)
        if (row.m_Type == enumSound) return row.m_Sound;
    return nullptr;
}

std::shared_ptr<AudioClip> SoundsManager::GetMusic(EnumMusic enumMusic) const {
    for (const MusicContainer& row : m_Musics)
        if (row.m_Type == enumMusic) return row.m_Music;
    return nullptr;
}

std::shared_ptr<AudioClip> SoundsManager::GetCarAccelerateSoundFromType(EnumCarsType type) const {
    switch (type) {
    case EnumCarsType::SEDAN:
        return GetSound(EnumSounds::ACC_SEDAN);
    case EnumCarsType::HATCH_BACK:
        return GetSound(EnumSounds::ACC_HATCH_BACK);
    case EnumCarsType::JEEP:
        return GetSound(EnumSounds::ACC_JEEP);
    case EnumCarsType::OFF_ROAD:
        return GetSound(EnumSounds::ACC_OFF_ROAD);
    case EnumCarsType::SPORTS:
        return GetSound(EnumSounds::ACC_SPORTS);
    default:
        return nullptr;
    }
}

std::shared_ptr<AudioClip> SoundsManager::GetCarHornSoundFromType(EnumCarsType type) const {
    switch (type) {
    case EnumCarsType::SEDAN:
        return GetSound(EnumSounds::HORN_SEDAN);
    case EnumCarsType::HATCH_BACK:
        return GetSound(EnumSounds::HORN_HATCH_BACK);
    case EnumCarsType::JEEP:
        return GetSound(EnumSounds::HORN_JEEP);
    case EnumCarsType::OFF_ROAD:
        return GetSound(EnumSounds::HORN_OFF_ROAD);
    case EnumCarsType::SPORTS:
        return GetSound(EnumSounds::HORN_SPORTS);
    default:
        return nullptr;
    }
}

void SoundsManager::PlaySound(EnumSounds enumSound, AudioSource* source,
                              const std::shared_ptr<AudioClip>& clip) {
    // With effects off every request only empties the main source, whichever was passed.
    if (!GlobalInfo::g_SoundOn) {
        if (m_SoundSource) m_SoundSource->setClip(nullptr);
        return;
    }
    if (!source) return;

    auto playOnce = [&] {
        // The one-shot also becomes the current clip: that silences a loop on this source, and
        // makes the next loop request on it start afresh.
        std::shared_ptr<AudioClip> oneShot = GetSound(enumSound);
        source->setClip(oneShot);
        source->PlayOneShot(oneShot);
    };

    switch (enumSound) {
    case EnumSounds::BUTTON:
    case EnumSounds::COLLISION_WITH_CAR:
        source->setPitch(1.0f);
        playOnce();
        break;
    case EnumSounds::CAR_SKIT:
    case EnumSounds::CAR_SKITShort:
        if (!IsPlaying()) return;
        source->setPitch(1.0f);
        playOnce();
        break;
    case EnumSounds::COLLISION_WITH_SIDE:
        if (!IsPlaying()) return;
        playOnce();
        break;
    case EnumSounds::FROM_PARAMETER:
        if (source->clip() == clip) return; // the loop runs on
        source->Stop();
        source->setClip(clip);
        source->setLoop(true);
        source->Play();
        break;
    case EnumSounds::NONE:
        source->Stop();
        source->setClip(nullptr);
        // The pending stop belongs to the main source; silencing the horn source must not
        // orphan it, or a hard brake's skid would never end while the brake is held.
        if (source == m_SoundSource) m_soundToStopAfterTime = EnumSounds::NONE;
        break;
    default: // CLOSE_CALL, purchases, the countdown, and the table-only members
        playOnce();
        break;
    }
}

void SoundsManager::PlayMusic(EnumMusic enumMusic, const std::shared_ptr<AudioClip>& clip) {
    if (!m_MusicSource) return;
    if (!GlobalInfo::g_MusicOn) {
        m_MusicSource->setClip(nullptr);
        return;
    }
    switch (enumMusic) {
    case EnumMusic::MENU: {
        std::shared_ptr<AudioClip> menu = GetMusic(EnumMusic::MENU);
        if (m_MusicSource->clip() == menu) return; // runs on without restarting
        m_MusicSource->setClip(menu);
        break;
    }
    case EnumMusic::GAMEPLAY:
        // Restarts even when it is already the clip.
        m_MusicSource->setClip(GetMusic(EnumMusic::GAMEPLAY));
        break;
    case EnumMusic::FROM_PARAMETER:
        m_MusicSource->setClip(clip);
        break;
    case EnumMusic::NONE:
        m_MusicSource->setClip(nullptr);
        break;
    }
    m_MusicSource->setLoop(true);
    m_MusicSource->Play();
}

void SoundsManager::StopSoundAfterTime(float timeInSecs, EnumSounds enumSoundToStop,
                                       bool HornSource) {
    if (HornSource) {
        Invoke("StopSoundHornandfenceSource", timeInSecs);
        return;
    }
    m_soundToStopAfterTime = enumSoundToStop;
    Invoke("StopSound", timeInSecs);
}

void SoundsManager::StopSound() {
    if (!m_SoundSource) return;
    // A NONE request since the stop was asked for leaves nothing to stop: the source then holds
    // no clip, and that must not count as "still the sound" (it would restart the engine
    // during a pause or after a game over).
    std::shared_ptr<AudioClip> expected = GetSound(m_soundToStopAfterTime);
    if (!expected || m_SoundSource->clip() != expected) return;
    CarManager* cars = CarManager::Instance();
    if (!cars) return;
    cars->SetSkitTrueFalse(false);
    if (cars->m_selectedCar)
        PlaySound(EnumSounds::FROM_PARAMETER, m_SoundSource,
                  cars->m_selectedCar->m_SoundAccelearate);
}

void SoundsManager::StopSoundHornandfenceSource() {
    PlaySound(EnumSounds::NONE, m_SoundSourceForHornFencecrash);
}
