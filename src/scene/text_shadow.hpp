// A dark copy of a text drawn just beneath it, so words that float over the road, the fog and
// the sky read on all of them. It follows whatever the game writes into the text: the words,
// the size, the place and the fading alpha.
#pragma once

#include "platform/scene.hpp"

class Text;

class TextShadow : public ComponentOf<TextShadow> {
public:
    ObjectRef<Text> source;
    Vector2 offset{4, -4}; // canvas units, y up
    Color color{0, 0, 0, 0.75f};

    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
};

// Puts `count` shadows (1 drops one down and to the right, 4 ring it as an outline) before
// `text` among its siblings, so they draw first.
void AddTextShadows(Scene& scene, Text* text, int count, float distance = 4);
