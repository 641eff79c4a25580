// The saved preferences in one include.
#pragma once

#include "platform/prefs/player_prefs.hpp"
