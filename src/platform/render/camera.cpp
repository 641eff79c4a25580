/*
 * Maps points between the world, the camera's viewport and target pixels, and picks which cameras
 * draw and in what order. World points go through the view and projection matrices to the
 * viewport, then through the pixel rect to the screen; the way back undoes these steps using the
 * distance kept in z. The pixel rect also sets the aspect ratio, so resizing the target or the
 * rect changes the projection.
 */
#include "platform/render/camera.hpp"

#include "platform/render/renderer.hpp"
#include "platform/render/screen.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}

int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // The minimum of one pixel keeps aspect and ScreenToViewportPoint from dividing by zero.
    return {rect.x * w, rect.y * h, std::max(1.0f, rect.width * w),
            std::max(1.0f, rect.height * h)};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width / r.height;
}

bool Camera::DrawsLayer(int layer) const {
    // The range check comes first because shifting a 32-bit value by a negative amount or by 32
    // and more is undefined.
    return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    if (!t) return Matrix4x4(1.0f);
    // Rotates first, then translates, to place the camera in the world; the inverse brings world
    // points into its frame.
    Matrix4x4 cameraToWorld =
        glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(cameraToWorld);
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane,
                                 farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // On the camera's own plane a perspective point has no screen position; keep it finite.
    float w = std::fabs(clip.w) < 1e-12f ? (clip.w < 0.0f ? -1e-12f : 1e-12f) : clip.w;
    // Returns view.z, not the clip depth, so ViewportToWorldPoint can undo the mapping. With a 60
    // degree view, a point 10 ahead and 5.77 up lands on the top edge, y = 1.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    Rect r = pixelRect();
    return {(screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f, z = viewport.z;
    // Half the view's height at distance z: about 5.77 for a 60 degree view at z = 10. An
    // orthographic view has the same height at every distance.
    float halfH =
        orthographic ? orthographicSize : z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    Vector3 local(ndcX * halfH * aspect(), ndcY * halfH, z);
    const Transform* t = transform();
    return t ? t->position() + t->rotation() * local : local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

void Camera::Render() {
    if (IRenderer* r = Renderers::Current()) r->RenderCamera(*this);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (Scene* s = Scene::Active())
        for (Camera* c : s->FindObjectsOfType<Camera>())
            if (c->enabled()) out.push_back(c);
    return out;
}

Camera* Camera::main() {
    // Takes the first match in scene order; depth plays no part.
    for (Camera* c : allCameras())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::InDrawOrder(const Scene& scene) {
    std::vector<Camera*> out;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    // The sort must be stable, or cameras of equal depth could lose their scene order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}
