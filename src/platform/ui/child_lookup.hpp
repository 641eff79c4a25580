// Interface elements reached by their position under a parent, the way the screens are
// authored ("the first child of the third child"), and setters that do nothing when the
// element is missing (a screen that lacks a row shows nothing there) but report the wiring
// fault, so a screen built without what its menu writes to is found at once.
#pragma once

#include <initializer_list>
#include <string>

class GameObject;
class Text;

namespace Ui {

// The object at `path` below `parent` (each step a child index); null when any step is missing.
GameObject* ChildAt(GameObject* parent, std::initializer_list<int> path);
// The text on the object itself, or on the object at `path` below it.
Text* TextOf(GameObject* obj);
Text* ChildText(GameObject* parent, std::initializer_list<int> path);

void SetText(Text* text, const std::string& value);
void SetChildText(GameObject* parent, std::initializer_list<int> path, const std::string& value);
void Show(GameObject* obj, bool shown);
void ShowChild(GameObject* parent, std::initializer_list<int> path, bool shown);
// Hides every direct child of `parent`.
void HideChildren(GameObject* parent);

} // namespace Ui
