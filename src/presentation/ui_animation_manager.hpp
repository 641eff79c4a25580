// Plays the keyframe animations of interface elements: the menus' list every frame, the
// gameplay tutorial's list only until both tutorial hints have been used.
#pragma once

#include "platform/scene.hpp"
#include "presentation/keyframe_animation.hpp"

#include <vector>

enum class enumUiAnimationsType : int { None = 0, Transformation = 1, Alpha = 2 };

struct UIAnimation : KeyframeAnimation<CustomTransform, enumUiAnimationsType> {
    // The element that moves (with its rectangle transform); a destroyed one is left alone.
    ObjectRef<GameObject> m_UIObject;
};

class UIAnimationManager : public ComponentOf<UIAnimationManager> {
public:
    static UIAnimationManager* Instance() { return FindInstance<UIAnimationManager>(); }

    std::vector<UIAnimation> m_StartMenuAnims;
    std::vector<UIAnimation> m_GameplayTutorialAnims;

    void Update() override;

    // Each advances every animation of its list by one frame.
    void PlayUIAnimations();
    void GamePlayTutorialUIAnimations();
};
