/*
 * Keeps a shadow text in step with the text it sits behind. AddTextShadows makes the copies as
 * siblings of the text and calls LateUpdate once on each, and LateUpdate copies the source's
 * words, style and rectangle afresh whenever it runs.
 */
#include "scene/text_shadow.hpp"

#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

void TextShadow::LateUpdate() {
    Text* from = source.get();
    auto* self = gameObject()->GetComponent<Text>();
    if (!from || !self) return;
    self->text = from->text;
    self->fontSize = from->fontSize;
    self->alignment = from->alignment;
    self->bold = from->bold;
    self->lineSpacing = from->lineSpacing;
    // The two alphas multiply, so the shadow fades with its text: 0.75 here and 0.5 on the source
    // give 0.375.
    self->color = Color(color.r, color.g, color.b, color.a * from->color.a);

    RectTransform* src = from->rectTransform();
    RectTransform* rect = self->rectTransform();
    rect->setAnchorMin(src->anchorMin());
    rect->setAnchorMax(src->anchorMax());
    rect->setPivot(src->pivot());
    rect->setSizeDelta(src->sizeDelta());
    rect->setAnchoredPosition(src->anchoredPosition() + offset);
}

void TextShadow::OnCloned(const CloneMap& map) {
    source = map.Remap(source.get());
}

void AddTextShadows(Scene& scene, Text* text, int count, float distance) {
    const Vector2 ring[] = {{1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    Transform* parent = text->transform()->parent();
    // The ring has four places, so a larger count still makes four shadows.
    for (int i = 0; i < count && i < 4; ++i) {
        GameObject* obj = CreateUIObject(scene, text->gameObject()->name() + "Shadow", parent);
        auto* copy = obj->AddComponent<Text>();
        copy->raycastTarget = false;
        auto* shadow = obj->AddComponent<TextShadow>();
        shadow->source = text;
        // With a distance of 4 the first shadow sits at (4, -4).
        shadow->offset = ring[i] * distance;
        shadow->LateUpdate(); // right from the first frame
        // Just before the text, so the text draws over its shadows.
        obj->transform()->SetSiblingIndex(text->transform()->GetSiblingIndex());
    }
}
