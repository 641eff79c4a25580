// Everything about input in one include: the reading side and the feeding side.
#pragma once

#include "platform/input/input.hpp"
#include "platform/input/input_feed.hpp"
#include "platform/input/key_code.hpp"
