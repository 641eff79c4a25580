// How the process hands memory back to the system. A scene that is built again (a replay, a new
// session) frees tens of megabytes and allocates them again in another order; without these the
// holes it leaves keep the process megabytes bigger after every rebuild.
#pragma once

namespace ProcessMemory {
// Large blocks (pixel buffers, meshes, sound) get pages of their own, given back when freed.
// Once per process, before the first scene.
void KeepLargeBlocksApart();
// Gives the pages of freed memory back, as after a scene is cleared.
void GiveBackFreed();
} // namespace ProcessMemory
