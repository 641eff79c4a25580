// Holds an object at one place of its camera's view, whatever the shape of the screen: a
// board hung in the 3D scene keeps to the edge it was laid out against, as the interface does.
// The object is a child of the camera's object; it faces where the camera looks.
#pragma once

#include "platform/scene.hpp"

class ViewAnchor : public ComponentOf<ViewAnchor> {
public:
    // The view point to stand at, 0 to 1 from the left and from the bottom.
    Vector2 viewport{1, 1};
    // World units in front of the camera.
    float distance = 6;

    void Start() override { LateUpdate(); }
    void LateUpdate() override;
};
