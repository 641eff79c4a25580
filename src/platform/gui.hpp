// The immediate-mode GUI pass in one include.
#pragma once

#include "platform/gui/gui.hpp"
