// The cracked windscreen shown over the road after a crash.
#pragma once

#include "platform/render/texture.hpp"

#include <memory>

namespace Assets {
// Cracks running out from an impact a little right of and above the centre, with rings
// around it, white on clear; drawn over the whole screen.
std::shared_ptr<Texture2D> MakeBrokenGlassTexture();
} // namespace Assets
