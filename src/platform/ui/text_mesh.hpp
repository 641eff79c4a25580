// Text placed in the 3D scene (not on the canvas), drawn at its transform.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/graphic.hpp"

#include <string>

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public ComponentOf<TextMesh> {
public:
    // UTF-8; "\n" starts a new line.
    std::string text;
    // Scale of the characters in the world.
    float characterSize = 1.0f;
    // 0 uses the font's own size.
    int fontSize = 0;
    Color color = Color::white();
    // Which point of the text block sits at the transform's position.
    TextAnchor anchor = TextAnchor::UpperLeft;
    // How lines line up with each other.
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    bool bold = false;
};
