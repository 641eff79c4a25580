// The garage's reach into its widgets by child position, on the shared child lookups, plus
// the few setters the garage alone needs (interactable, label colour, a thumbnail's picture).
#pragma once

#include "platform/scene.hpp"
#include "platform/ui/child_lookup.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

#include <string>

namespace GarageWidgets {

inline GameObject* Child(GameObject* obj, int index) {
    return Ui::ChildAt(obj, {index});
}

inline int ChildCount(GameObject* obj) {
    return obj ? obj->transform()->childCount() : 0;
}

inline void SetShown(GameObject* obj, bool shown) {
    Ui::Show(obj, shown);
}

inline void SetText(GameObject* obj, const std::string& text) {
    Ui::SetText(Ui::TextOf(obj), text);
}

inline void SetTextColor(GameObject* obj, const Color& c) {
    if (Text* t = Ui::TextOf(obj)) t->color = c;
}

inline void SetInteractable(GameObject* obj, bool interactable) {
    if (!obj) return;
    if (auto* s = obj->GetComponent<Button>()) s->setInteractable(interactable);
}

// The picture a thumbnail button shows.
inline RawImage* Picture(GameObject* obj) {
    return obj ? obj->GetComponent<RawImage>() : nullptr;
}

} // namespace GarageWidgets
