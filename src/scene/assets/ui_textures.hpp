// Interface pictures painted in code. Icons and buttons are white on transparent so an Image's
// colour tints them; the rev dial and the steering wheel carry their own colours.
#pragma once

#include "platform/render/texture.hpp"

#include <memory>

namespace Assets {

// Sweep of the rev needle over the dial, degrees from straight up, counter-clockwise positive:
// from kDialAngleAtZero (no revs) to kDialAngleAtFull (the red line's end).
inline constexpr float kDialAngleAtZero = 76.0f;
inline constexpr float kDialAngleAtFull = -76.0f;

// A disc with a soft light from above and a rim; 256 x 256.
std::shared_ptr<Texture2D> MakeRoundButtonTexture();
// A three-spoke wheel with a marker at the top, so its turn shows; 256 x 256.
std::shared_ptr<Texture2D> MakeSteeringWheelTexture();
// A dark round face with ticks and the numbers 0 to 8 over the needle's sweep, the top of the
// range in red; 256 x 256.
std::shared_ptr<Texture2D> MakeRevDialTexture();
// A tapered needle standing on the bottom edge's centre (its pivot: (0.5, 0)); 32 x 256.
std::shared_ptr<Texture2D> MakeRevNeedleTexture();
// Pedals with rubber ribs: the narrow, tall accelerator or the wide brake; 192 x 256.
std::shared_ptr<Texture2D> MakePedalTexture(bool brake);
// A chevron pointing right, turned `degrees` counter-clockwise (180 points left); 128 x 128.
std::shared_ptr<Texture2D> MakeArrowTexture(float degrees);
// A horn with sound waves; 128 x 128.
std::shared_ptr<Texture2D> MakeHornIconTexture();
// Two rounded bars; 128 x 128.
std::shared_ptr<Texture2D> MakePauseIconTexture();

struct UiTextures {
    std::shared_ptr<Texture2D> roundButton, steeringWheel, revDial, revNeedle;
    std::shared_ptr<Texture2D> acceleratorPedal, brakePedal, arrowLeft, arrowRight, horn, pause;
};
UiTextures MakeUiTextures();

} // namespace Assets
