/*
 * Moves scene objects through their keyframes, once per frame. The shared stepping rule decides
 * whether an animation advances and how far; the callback passed to it only writes the blended
 * values to the object's transform.
 */
#include "presentation/animation_manager.hpp"

#include "platform/time.hpp"

// Scene objects take the local position, world Euler angles and local scale.
void AnimationManager::PlayAnimations() {
    MenuManager* menu = MenuManager::Instance();
    if (!menu) return;
    const float dt = Time::deltaTime();
    for (Animation& anim : m_Anims) {
        GameObject* obj = anim.m_Object.get();
        // Skipping before the step also freezes the animation's progress and repeat timer.
        if (!obj) continue;
        StepKeyframeAnimation(
            anim, menu->m_SelectedMenu, dt,
            [&](const CustomTransformation& a, const CustomTransformation& b, float t) {
                Transform* tr = obj->transform();
                // Each flag gates one property, so a property whose flag is off keeps whatever
                // value other code gave it.
                if (anim.IsUpdatepos) tr->setLocalPosition(KeyframeLerp(a.Pos, b.Pos, t));
                if (anim.IsUpdateRot) tr->setEulerAngles(KeyframeLerp(a.Rot, b.Rot, t));
                if (anim.IsUpdateScale) tr->setLocalScale(KeyframeLerp(a.Scale, b.Scale, t));
            });
    }
}
