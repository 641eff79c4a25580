// The keyframe animations the scene authors in content/animations.toml, and their attachment
// to the objects of the built scene. Problems throw ContentError naming the file, the line and
// the key.
#pragma once

#include "menus/menu_manager.hpp"
#include "presentation/keyframe_animation.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class AnimationManager;
class Scene;
class UIAnimationManager;

// Which runner list an animation joins.
enum class AnimationList { Menus, Tutorial, Scene };

struct AnimationContent {
    int line = 0; // of its [[animation]] table
    AnimationList list = AnimationList::Menus;
    std::string object; // a path from a root object: "Canvas/Gameplay/BtnBrake/Hint"
    int objectLine = 0;
    EnumMenus menu = EnumMenus::Start;
    float speed = 1;
    int type = 1; // None 0, Transformation 1, Alpha 2, in both runners
    bool repeatable = false;
    float repeatDelay = 3;
    float progress = 2;
    bool position = false, rotation = false, scale = false;
    // Relative to the object as built: pos and rot are added, scale multiplies.
    std::vector<CustomTransform> points;
    // Buttons whose click plays the animation again (PlayAnim), with the line of the list.
    std::vector<std::string> playOn;
    int playOnLine = 0;
};

struct AnimationsContent {
    std::string file;
    std::vector<AnimationContent> animations;
};

AnimationsContent ParseAnimationsContent(std::string_view text, const std::string& sourceName);
AnimationsContent LoadAnimationsContent(const std::filesystem::path& file);

// Finds every animation's object in the built scene and hands the animation to its runner,
// its keyframes made absolute from where the object stands now, and hooks PlayAnim to the
// clicks of its play_on buttons. An object or button the scene does not have throws
// ContentError at the animation's key.
void AttachAnimations(Scene& scene, const AnimationsContent& content, UIAnimationManager& ui,
                      AnimationManager& anims);
