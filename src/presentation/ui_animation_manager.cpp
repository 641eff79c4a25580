/*
 * Moves interface objects each frame by handing every animation record, with a callback that
 * writes the blended pose, to StepKeyframeAnimation.
 */
#include "presentation/ui_animation_manager.hpp"

#include "game_flow/global_info.hpp"
#include "platform/time.hpp"
#include "platform/ui/rect_transform.hpp"

namespace {
// Interface elements take the anchored position, world Euler angles and local scale.
void Play(std::vector<UIAnimation>& anims) {
    // The selected menu is an input to every step, so without a menu manager the whole list waits
    // for a later frame.
    MenuManager* menu = MenuManager::Instance();
    if (!menu) return;
    const float dt = Time::deltaTime();
    for (UIAnimation& anim : anims) {
        GameObject* obj = anim.m_UIObject.get();
        if (!obj) continue;
        StepKeyframeAnimation(
            anim, menu->m_SelectedMenu, dt,
            [&](const CustomTransform& a, const CustomTransform& b, float t) {
                Transform* tr = obj->transform();
                // Only a rectangle transform has an anchored position, so the cast depends on
                // isRect(). The blended z is dropped, while rotation and scale still apply to a
                // plain transform.
                if (anim.IsUpdatepos && tr->isRect()) {
                    Vector3 p = KeyframeLerp(a.Pos, b.Pos, t);
                    static_cast<RectTransform*>(tr)->setAnchoredPosition({p.x, p.y});
                }
                if (anim.IsUpdateRot) tr->setEulerAngles(KeyframeLerp(a.Rot, b.Rot, t));
                if (anim.IsUpdateScale) tr->setLocalScale(KeyframeLerp(a.Scale, b.Scale, t));
            });
    }
}
} // namespace

void UIAnimationManager::Update() {
    PlayUIAnimations();
    if (!GlobalInfo::g_TutorialBrakeDone || !GlobalInfo::g_TutorialHornDone)
        GamePlayTutorialUIAnimations();
}

void UIAnimationManager::PlayUIAnimations() {
    Play(m_StartMenuAnims);
}

void UIAnimationManager::GamePlayTutorialUIAnimations() {
    Play(m_GameplayTutorialAnims);
}
