/*
 * Places the object under its camera by scaling a 0-to-1 view point by half the view's size at the
 * given distance.
 */
#include "scene/view_anchor.hpp"

#include "platform/render.hpp"

#include <cmath>

void ViewAnchor::LateUpdate() {
    Transform* parent = transform()->parent();
    const Camera* camera = parent ? parent->gameObject()->GetComponent<Camera>() : nullptr;
    if (!camera) return;
    float halfHeight = camera->orthographicSize;
    if (!camera->orthographic)
        halfHeight = distance * std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfWidth = halfHeight * camera->aspect();
    // Viewport x of 1 gives halfWidth, 0.5 gives 0.
    transform()->setLocalPosition(
        Vector3((viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, distance));
    transform()->setLocalRotation(Quat::identity());
}
