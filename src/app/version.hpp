#pragma once

// The game's version, as the build was told it.
const char* LaneRushVersion();
