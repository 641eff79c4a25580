// What the canvas draws: coloured images, raw textures and text.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"

#include <memory>
#include <string>
#include <vector>

class RectTransform;
class Texture;

// Where text sits in its rectangle (or around a 3D text's position).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The base of everything the canvas draws. A raycast target catches pointer presses: it takes
// them for the nearest button or slider at or above it, and blocks them from what lies beneath.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

class Image : public ComponentOf<Image, Graphic> {
public:
    enum class Type { Simple = 0, Filled = 1 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    // Drawn tinted by the colour; none draws the plain colour.
    std::shared_ptr<Texture> sprite;
    // Rounded corners, radius in canvas units; 0 for square ones.
    float cornerRadius = 0.0f;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;

    // The part of a filled image that shows, 0 to 1.
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float v) { m_fillAmount = Mathf::Clamp01(v); }

private:
    float m_fillAmount = 1.0f;
};

class RawImage : public ComponentOf<RawImage, Graphic> {
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture shown, in texture coordinates (origin bottom left).
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

class Text : public ComponentOf<Text, Graphic> {
public:
    // UTF-8; "\n" starts a new line.
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;

    // The lines of the text, split at each "\n" (an empty text is one empty line).
    std::vector<std::string> Lines() const;
};
