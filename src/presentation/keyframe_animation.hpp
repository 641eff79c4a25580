// Keyframe records and the one stepping rule both animation runners share: walk the keyframes
// segment by segment with linear interpolation, wait and start over when the animation repeats,
// and move only while the animation's menu is the current one.
#pragma once

#include "menus/menu_manager.hpp"
#include "platform/math.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

// A keyframe of an interface element. Only x and y of Pos are used (the anchored position).
struct CustomTransform {
    Vector3 Pos{0, 0, 0};
    Vector3 Rot{0, 0, 0}; // Euler angles in degrees, interpolated component by component
    Vector3 Scale{1, 1, 1};
};

// A keyframe of a scene object.
struct CustomTransformation {
    Vector3 Pos{0, 0, 0};
    Vector3 Rot{0, 0, 0};
    Vector3 Scale{1, 1, 1};
};

// The settings and the running state every animation carries, whatever it moves.
template <class Keyframe, class AnimType> struct KeyframeAnimation {
    float Speed = 1;                      // keyframe segments per second
    AnimType m_AnimType = AnimType::None; // only Transformation is played
    std::vector<Keyframe> Points;
    bool IsRepeatable = false;
    float RepeatDelay = 3; // seconds between the end of a pass and the next
    float progress = 2;    // within the current segment; 1 or more: finished
    float CounterFromlastTimeAnimPlayed = 0;
    int CurrIndex = 0; // the keyframe the current segment starts at
    bool IsUpdatepos = false;
    bool IsUpdateRot = false;
    bool IsUpdateScale = false;
    EnumMenus MenuState = EnumMenus::Start;

    // Plays on from the segment at CurrIndex (a finished animation replays its last segment).
    void PlayAnim() { progress = 0; }
};

// One frame of one animation. `write(a, b, t)` puts the blend of keyframes a and b at t in
// [0, 1] on the moving object, for the properties the animation drives.
template <class Anim, class Write>
void StepKeyframeAnimation(Anim& anim, EnumMenus currentMenu, float deltaTime, Write&& write) {
    using AnimType = decltype(anim.m_AnimType);
    const std::size_t count = anim.Points.size();
    // A skipped animation keeps its state, so it resumes where it stopped.
    if (anim.MenuState != currentMenu || anim.m_AnimType != AnimType::Transformation || count < 2)
        return;
    if (anim.CurrIndex < 0 || static_cast<std::size_t>(anim.CurrIndex) + 1 >= count) return;

    if (anim.progress >= 1) {
        if (!anim.IsRepeatable) return;
        if (anim.CounterFromlastTimeAnimPlayed < anim.RepeatDelay) {
            anim.CounterFromlastTimeAnimPlayed += deltaTime;
        } else {
            anim.CounterFromlastTimeAnimPlayed = 0;
            anim.progress = 0;
            anim.CurrIndex = 0;
        }
        return;
    }

    anim.progress += deltaTime * anim.Speed;
    // On every segment but the last the overshoot is dropped; the last one ends clamped.
    if (static_cast<std::size_t>(anim.CurrIndex) + 2 < count && anim.progress >= 1) {
        anim.progress = 0;
        ++anim.CurrIndex;
    }
    const float t = std::clamp(anim.progress, 0.0f, 1.0f);
    write(anim.Points[anim.CurrIndex], anim.Points[anim.CurrIndex + 1], t);
}

// The blend of two keyframe values, component by component.
inline Vector3 KeyframeLerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
