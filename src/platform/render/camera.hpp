// A camera: what it sees, where it draws and the mapping between the world and its pixels.
//
// Camera space is the engine's left-handed frame: +x right, +y up, +z forward out of the
// camera. Screen points are pixels of the target (the screen, or the target texture) with the
// origin at the bottom left; viewport points run 0..1 across the camera's own rect. The z of a
// screen or viewport point is the distance along the camera's forward axis, in world units.
#pragma once

#include "platform/math.hpp"
#include "platform/render/texture.hpp"
#include "platform/scene/component.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class Scene;

enum class CameraClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

class Camera : public ComponentOf<Camera> {
public:
    Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 0.0f);
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Layers drawn, one bit per layer (bit 9 is layer 9).
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Cameras with a lower depth draw first.
    float depth = 0.0f;
    // Null draws to the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Vertical, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    // Half the view's height in world units, when orthographic.
    float orthographicSize = 5.0f;
    // The part of the target drawn into, in 0..1 of its size.
    Rect rect{0, 0, 1, 1};

    // Pixels of the target: its texture's size, else the screen's.
    int targetWidth() const;
    int targetHeight() const;
    // The rect in target pixels; at least one pixel each way.
    Rect pixelRect() const;
    float aspect() const;

    // Whether objects on `layer` (0..31) are drawn by this camera.
    bool DrawsLayer(int layer) const;

    // World to camera space (translation and rotation of the camera; its scale is ignored).
    Matrix4x4 worldToCameraMatrix() const;
    // Camera space to clip space, left-handed, depth -1 at the near plane to 1 at the far one
    // (the w of a point is its camera-space z).
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // Draws this camera into its target now, through the current renderer (nothing without
    // one). Works on a disabled camera too, which is how pictures are taken.
    void Render();

    // The first enabled camera tagged "MainCamera" in the active scene, or null.
    static Camera* main();
    // Every enabled camera on an active object in the active scene, in scene order.
    static std::vector<Camera*> allCameras();
    // Those of a scene in drawing order: by depth, scene order among equal depths.
    static std::vector<Camera*> InDrawOrder(const Scene& scene);
};
