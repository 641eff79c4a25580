// Everything about the interface widgets in one include.
#pragma once

#include "platform/ui/canvas.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/listeners.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text_mesh.hpp"
