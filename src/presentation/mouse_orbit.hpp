// The garage camera: a drag turns it around the car and lets it coast on after the release, a
// two-finger pinch (or the mouse wheel) zooms it in picture mode, it glides to a zoom target
// the menus set, and it moves to the wheel view while tyres are chosen.
//
// The orbit works in the frame of the camera's parent (the stage's camera rig): positions,
// distances and angles are the rig's own, so the rig's scale says how many metres one orbit
// unit is. Without a parent the frame is the world's.
#pragma once

#include "platform/math.hpp"
#include "platform/scene.hpp"

class MouseOrbit : public ComponentOf<MouseOrbit> {
public:
    ObjectRef<Transform> target; // the car's place on the stage
    float distance = 10;
    float xSpeed = 250;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float x = 0; // yaw, degrees
    float y = 0; // pitch, degrees
    // This frame's turn in degrees; it carries the drag's momentum after the release.
    float MouseAxisX = 0;
    float MouseAxisY = 0;
    Quaternion rotation = Quat::identity();
    Vector3 position{0, 0, 0};
    Vector3 TyreSelPos{-1.616578f, 0.5357555f, 5.176665f};
    Vector3 TyreSelRot{15, 126.05f, 0};
    float TyreSelCameraSpeed = 1;
    float TouchZoomSpeed = 0.001f;
    float m_ZoomToValue = -1; // -1: no glide
    float m_ZoomSpeed = 1;
    // Distance change per notch of the mouse wheel in picture mode.
    float WheelZoomStep = 0.15f;

    void Start() override;
    void Update() override;

    // While the tyre tab is open: one step of the move to the wheel view; true then.
    bool OnTyreSelection();
    static float ClampAngle(float angle, float min, float max);
    // The two-finger pinch.
    void Zoom();
    // The glide toward m_ZoomToValue.
    void ZoomTo();

private:
    Vector3 TargetPosition() const;
    void WheelZoom();
};
