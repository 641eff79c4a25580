// The single player of music and sound effects: three audio sources, the clip tables, delayed
// stops, and the player's music and sound switches applied at every request.
#pragma once

#include "platform/scene.hpp"
#include "player_car/car.hpp"

#include <memory>
#include <vector>

class AudioClip;
class AudioSource;

enum class EnumSounds : int {
    BUTTON = 0,
    ACHEIVMENT = 1,
    CAR_ACCELEARATE = 2,
    CAR_SKIT = 3,
    COLLISION_WITH_CAR = 4,
    COLLISION_WITH_SIDE = 5,
    ACC_SEDAN = 6,
    ACC_HATCH_BACK = 7,
    ACC_OFF_ROAD = 8,
    ACC_JEEP = 9,
    ACC_SPORTS = 10,
    HORN_SEDAN = 11,
    HORN_HATCH_BACK = 12,
    HORN_OFF_ROAD = 13,
    HORN_JEEP = 14,
    HORN_SPORTS = 15,
    FROM_PARAMETER = 16,
    NONE = 17,
    CAR_SKITShort = 18,
    CLOSE_CALL = 19,
    CarChange = 20,
    TyreChange = 21,
    PaintChange = 22,
    Three21Go = 23,
};

enum class EnumMusic : int { NONE = 0, MENU = 1, GAMEPLAY = 2, FROM_PARAMETER = 3 };

struct SoundsContainer {
    EnumSounds m_Type = EnumSounds::BUTTON;
    std::shared_ptr<AudioClip> m_Sound;
};

struct MusicContainer {
    EnumMusic m_Type = EnumMusic::NONE;
    std::shared_ptr<AudioClip> m_Music;
};

class SoundsManager : public ComponentOf<SoundsManager> {
public:
    static SoundsManager* Instance() { return FindInstance<SoundsManager>(); }

    SoundsManager();

    // Clip tables; several rows may share a member, the first wins.
    std::vector<SoundsContainer> m_Sounds;
    std::vector<MusicContainer> m_Musics;

    AudioSource* m_MusicSource = nullptr;
    AudioSource* m_SoundSource = nullptr;                  // engine, clicks, purchases, skid, crash
    AudioSource* m_SoundSourceForHornFencecrash = nullptr; // horn, fence, close call, countdown

    // Which sound the pending delayed stop on m_SoundSource is meant for.
    EnumSounds m_soundToStopAfterTime = EnumSounds::NONE;

    std::shared_ptr<AudioClip> GetSound(EnumSounds enumSound) const;
    std::shared_ptr<AudioClip> GetMusic(EnumMusic enumMusic) const;
    std::shared_ptr<AudioClip> GetCarAccelerateSoundFromType(EnumCarsType type) const;
    std::shared_ptr<AudioClip> GetCarHornSoundFromType(EnumCarsType type) const;

    // The clip matters only for FROM_PARAMETER.
    void PlaySound(EnumSounds enumSound, AudioSource* source,
                   const std::shared_ptr<AudioClip>& clip = nullptr);
    void PlayMusic(EnumMusic enumMusic, const std::shared_ptr<AudioClip>& clip = nullptr);

    // Schedules StopSoundHornandfenceSource (HornSource) or StopSound; never cancelled.
    void StopSoundAfterTime(float timeInSecs, EnumSounds enumSoundToStop, bool HornSource);
    void StopSound();
    void StopSoundHornandfenceSource();
};
