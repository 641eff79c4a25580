// The process-wide backends of the engine layer, chosen once at start-up by every program that
// runs the game (the game, its tests and benchmarks, the web page): the saved preferences in
// SQLite, collisions in Bullet. The renderer and the audio device are chosen by each loop.
#pragma once

#include "platform/backends/bullet/bullet_collision_world.hpp"
#include "platform/backends/sqlite/sqlite_prefs_store.hpp"
#include "platform/physics/collision_world.hpp"
#include "platform/prefs.hpp"

inline void ChooseBackends() {
    PlayerPrefs::UseStore(&SqlitePrefsStore::Make);
    CollisionWorld::Use(&BulletCollisionWorld::Make);
}
