// The road world of a drive: the scrolling road and ground, the sky, and the roadside strips
// (guard rails with their "Fence" colliders, lamps, marker posts, trees and bushes) that recycle
// their pieces; and the camera and sun that look at it.
#pragma once

class Scene;
class GameObject;
class Camera;

// Everything under one object, "RoadWorld", which it returns.
GameObject* BuildWorld(Scene& scene);

// "GamePlayCamera" tagged "MainCamera" behind and above the car's place, the fog that hides
// where traffic and scenery appear, the ambient light and the "Sun".
// Returns the camera.
Camera* BuildCameraAndLight(Scene& scene);
