// Pictures of the menu screens, painted in code: white shapes on transparent that an Image's
// colour tints, and the soft vertical shade that gives buttons and cards their depth.
#pragma once

#include "platform/render/texture.hpp"

#include <memory>

namespace Assets {

struct MenuIcons {
    // Lighter at the top, darker at the bottom, with a thin highlight under the top edge;
    // stretched over any rounded rectangle.
    std::shared_ptr<Texture2D> shade;
    // The same shade painted in the switch colour, for rows whose tint says on (white) or
    // off (grey).
    std::shared_ptr<Texture2D> switchShade;
    std::shared_ptr<Texture2D> gear, power, gift, lock, music, speaker, coin, play, star, shield,
        check, road, twoWay;
};
MenuIcons MakeMenuIcons();

// A little landscape for an environment's card: sky, far hills and a road running into the
// distance across ground of `ground`; 160 x 200.
std::shared_ptr<Texture2D> MakeLandscapeTexture(Color sky, Color hills, Color ground);

} // namespace Assets
