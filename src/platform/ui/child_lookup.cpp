/*
 * Walks child indices down from a parent and passes null along when a step is missing, so the
 * setters built on that walk can be chained without checks.
 */
#include "platform/ui/child_lookup.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/scene/transform.hpp"
#include "platform/ui/graphic.hpp"

namespace Ui {

// The path {2, 0} gives the first child of the third child; an empty path gives the parent itself.
GameObject* ChildAt(GameObject* parent, std::initializer_list<int> path) {
    GameObject* at = parent;
    for (int index : path) {
        // Checked before each step, so a null parent or an index past the end stops the walk.
        if (!at || index < 0 || index >= at->transform()->childCount()) return nullptr;
        at = at->transform()->GetChild(index)->gameObject();
    }
    return at;
}

Text* TextOf(GameObject* obj) {
    return obj ? obj->GetComponent<Text>() : nullptr;
}

Text* ChildText(GameObject* parent, std::initializer_list<int> path) {
    return TextOf(ChildAt(parent, path));
}

void SetText(Text* text, const std::string& value) {
    if (text) text->text = value;
}

void SetChildText(GameObject* parent, std::initializer_list<int> path, const std::string& value) {
    SetText(ChildText(parent, path), value);
}

void Show(GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

void ShowChild(GameObject* parent, std::initializer_list<int> path, bool shown) {
    Show(ChildAt(parent, path), shown);
}

void HideChildren(GameObject* parent) {
    if (!parent) return;
    Transform* t = parent->transform();
    // Grandchildren keep their own active flags, so showing a child again brings its subtree back
    // as it was.
    for (int i = 0; i < t->childCount(); ++i)
        t->GetChild(i)->gameObject()->SetActive(false);
}

} // namespace Ui
