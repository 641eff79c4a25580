// Plays the keyframe animations of scene objects.
#pragma once

#include "platform/scene.hpp"
#include "presentation/keyframe_animation.hpp"

#include <vector>

enum class enumAnimationsType : int { None = 0, Transformation = 1, Alpha = 2 };

// A label for the author of the scene; nothing reads it.
enum class enumAnimations : int { GamePlayStartCamera = 0 };

struct Animation : KeyframeAnimation<CustomTransformation, enumAnimationsType> {
    // The object that moves; a destroyed one is left alone.
    ObjectRef<GameObject> m_Object;
    enumAnimations animation = enumAnimations::GamePlayStartCamera;
};

class AnimationManager : public ComponentOf<AnimationManager> {
public:
    static AnimationManager* Instance() { return FindInstance<AnimationManager>(); }

    std::vector<Animation> m_Anims;

    void Update() override { PlayAnimations(); }

    // Advances every animation of the list by one frame.
    void PlayAnimations();
};
