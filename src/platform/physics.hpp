// Everything about physics in one include: colliders, ray queries and the per-scene world.
#pragma once

#include "platform/physics/bounds.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast.hpp"
