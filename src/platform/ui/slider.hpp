// A control that picks a value in a range by dragging along its rectangle.
#pragma once

#include "platform/scene/object.hpp"
#include "platform/ui/listeners.hpp"
#include "platform/ui/selectable.hpp"

class RectTransform;

class Slider : public ComponentOf<Slider, Selectable> {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    // Fired with the new value, only when the value actually changes.
    Listeners<float> onValueChanged;

    float minValue() const { return m_minValue; }
    void setMinValue(float v);
    float maxValue() const { return m_maxValue; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void setWholeNumbers(bool on);

    float value() const { return m_value; }
    // Clamped to the range and, with whole numbers, rounded.
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    Direction direction() const { return m_direction; }
    void setDirection(Direction d);

    // Optional parts it keeps in step with the value: the fill is stretched from the start to
    // the value, the handle's anchors are put at the value.
    RectTransform* fillRect() const { return m_fillRect.get(); }
    void setFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return m_handleRect.get(); }
    void setHandleRect(RectTransform* rt);

    void OnEnable() override { UpdateVisuals(); }
    void OnCloned(const CloneMap& map) override;

protected:
    void OnPress(const PointerEventData& e) override { SetFromPointer(e.position); }
    void OnDrag(const PointerEventData& e) override { SetFromPointer(e.position); }

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void SetFromPointer(Vector2 screenPoint);
    void UpdateVisuals();
    bool reversed() const;
    int axis() const;

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    Direction m_direction = Direction::LeftToRight;
    ObjectRef<RectTransform> m_fillRect;
    ObjectRef<RectTransform> m_handleRect;
};
