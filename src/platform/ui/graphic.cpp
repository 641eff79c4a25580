/*
 * Finds a graphic's rectangle, null when its transform is not a RectTransform, and splits text
 * into lines.
 */
#include "platform/ui/graphic.hpp"

#include "platform/scene/transform.hpp"
#include "platform/ui/rect_transform.hpp"

RectTransform* Graphic::rectTransform() const {
    Transform* t = transform();
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

std::vector<std::string> Text::Lines() const {
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    // "a\nb\n" gives "a", "b" and an empty last line, because the rest after the final break is
    // added too.
    for (;;) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}
