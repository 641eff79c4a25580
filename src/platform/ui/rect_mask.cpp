/*
 * Climbs from an element's parent to the top, intersecting the screen rectangles of the enabled
 * masks it meets.
 */
#include "platform/ui/rect_mask.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

std::optional<Rect> RectMask2D::ClipFor(const Transform* element) {
    std::optional<Rect> clip;
    // Starting at the parent keeps an element's own mask from clipping it.
    for (const Transform* t = element ? element->parent() : nullptr; t; t = t->parent()) {
        if (!t->isRect()) continue;
        const auto* mask = t->gameObject()->GetComponent<RectMask2D>();
        if (!mask || !mask->enabled()) continue;
        const Rect r = static_cast<const RectTransform*>(t)->ScreenRect();
        if (!clip) {
            clip = r;
            continue;
        }
        const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        const float x1 = std::min(clip->xMax(), r.xMax()), y1 = std::min(clip->yMax(), r.yMax());
        // Spans 0 to 100 and 150 to 200 would give width -50, so it becomes 0.
        clip = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    return clip;
}
