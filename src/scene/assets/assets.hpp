// Everything the game shows and plays, generated in code: one include for the scene builder.
#pragma once

#include "scene/assets/car_models.hpp"
#include "scene/assets/game_sounds.hpp"
#include "scene/assets/road_layout.hpp"
#include "scene/assets/ui_textures.hpp"
#include "scene/assets/world_models.hpp"
#include "scene/assets/world_textures.hpp"
