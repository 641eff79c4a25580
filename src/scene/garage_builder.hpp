// The garage: the showroom stage around the car's place (floor, turntable, backdrop wall, key
// light) with the orbiting garage camera, the car-selection camera and the tyre camera that
// photograph the cars and the tyre thumbnail models into their render textures, the mountable
// tyre families and the thumbnail models themselves.
#pragma once

#include "scene/car_builder.hpp"

class Scene;
class GameObject;
class MenuManager;
class CarManager;
class CamerasManager;

// Layers the garage cameras tell apart: the showroom (not in the car photographs) and the
// tyre thumbnail models (seen by the tyre camera alone).
inline constexpr int kShowroomLayer = 10;
inline constexpr int kThumbnailLayer = 11;

// Tyre styles per family: one tyre button each on the customisation screen.
inline constexpr int kTyreStyles = 8;

struct GarageParts {
    GameObject* garage = nullptr; // the showroom root, hidden until a garage menu shows it
    TyreFamilies tyres;
};

// Builds everything and fills the controllers' garage references.
GarageParts BuildGarage(Scene& scene, MenuManager& menu, CarManager& cars, CamerasManager& cameras);
