/*
 * Turns a value in a range into a fraction along a rectangle and back. Value changes go through
 * Set, which clamps, stops if nothing changed, moves the fill and handle, and only then notifies,
 * so listeners see the parts in place. Pointers come in through SetFromPointer as a fraction of
 * the slider's own rectangle.
 */
#include "platform/ui/slider.hpp"

#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

void Slider::setMinValue(float v) {
    if (v == m_minValue) return;
    m_minValue = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::setMaxValue(float v) {
    if (v == m_maxValue) return;
    m_maxValue = v;
    Set(m_value, true);
    // Needed even when Set finds the value unchanged, because its fraction may differ: value 5
    // stands at 0.5 of 0 to 10, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    if (on == m_wholeNumbers) return;
    m_wholeNumbers = on;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // The minimum may be larger than the maximum, so the bounds are sorted before clamping.
    float lo = std::min(m_minValue, m_maxValue), hi = std::max(m_minValue, m_maxValue);
    v = Mathf::Clamp(v, lo, hi);
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    if (m_wholeNumbers) v = std::nearbyint(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = ClampValue(v);
    if (next == m_value) return;
    m_value = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(m_value);
}

float Slider::normalizedValue() const {
    if (m_minValue == m_maxValue) return 0.0f;
    return Mathf::InverseLerp(m_minValue, m_maxValue, m_value);
}

void Slider::setNormalizedValue(float t) {
    setValue(Mathf::Lerp(m_minValue, m_maxValue, t));
}

void Slider::setDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

void Slider::setFillRect(RectTransform* rt) {
    m_fillRect = rt;
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* rt) {
    m_handleRect = rt;
    UpdateVisuals();
}

void Slider::OnCloned(const CloneMap& map) {
    m_fillRect = map.Remap(m_fillRect.get());
    m_handleRect = map.Remap(m_handleRect.get());
}

bool Slider::reversed() const {
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

int Slider::axis() const {
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft ? 0 : 1;
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(screenPoint, local)) return;
    Rect r = rt->rect();
    int i = axis();
    float extent = i == 0 ? r.width : r.height;
    // Written as a negation so that a NaN extent is turned away along with zero.
    if (!(std::fabs(extent) > 0.0f)) return;
    // Both terms are relative to the pivot. With width 200 and a centred pivot, r.x is -100, so
    // local x 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    float t = Mathf::Clamp01((local[i] - (i == 0 ? r.x : r.y)) / extent);
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
    int i = axis();
    float t = normalizedValue();
    if (RectTransform* fill = m_fillRect.get()) {
        // At fraction 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; across the axis
        // it keeps the full 0 to 1.
        Vector2 lo(0.0f, 0.0f), hi(1.0f, 1.0f);
        if (reversed())
            lo[i] = 1.0f - t;
        else
            hi[i] = t;
        fill->setAnchorMin(lo);
        fill->setAnchorMax(hi);
    }
    if (RectTransform* handle = m_handleRect.get()) {
        Vector2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[i] = hi[i] = reversed() ? 1.0f - t : t;
        handle->setAnchorMin(lo);
        handle->setAnchorMax(hi);
    }
}
