// Reading the garage's car photographs by their colours: which car a strip button's picture
// shows, told by the share of its pixels in each car's paint.
#pragma once

#include "platform/render/texture.hpp"

namespace car_photo {

// Share of the picture's pixels (0 to 1) whose hue is close to `paint`'s.
float PaintShare(const Texture2D& picture, const Color& paint);

// Whether a paint's hue tells it apart from the background (grey, white and black do not).
bool Saturated(const Color& paint);

// The index of the car (in the garage's list) whose paint the picture on car button `button`
// shows the most of, among the cars with a saturated paint; -1 when the button shows no
// picture or none of them is in it.
int CarPictured(int button);

// The texture on car button `button` of the garage's strip, or null.
std::shared_ptr<Texture2D> StripPicture(int button);

} // namespace car_photo
