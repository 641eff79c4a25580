/*
 * Keeps the list of pointers holding a control and turns presses, drags and releases into the
 * OnPress, OnDrag and OnRelease hooks. A press is taken only while the control is interactable and
 * once per pointer id; drags and releases count only for an id already in the list. Button sends
 * its pointerless press down the same path under kNoPointer and fires its listeners from the
 * hooks.
 */
#include "platform/ui/selectable.hpp"

#include "platform/scene/transform.hpp"
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

void Selectable::setInteractable(bool on) {
    if (on == m_interactable) return;
    m_interactable = on;
    if (!on) ReleaseAll();
}

bool Selectable::IsPressedBy(int pointerId) const {
    return std::any_of(m_presses.begin(), m_presses.end(),
                       [pointerId](const PointerEventData& p) { return p.pointerId == pointerId; });
}

RectTransform* Selectable::rectTransform() const {
    Transform* t = transform();
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

void Selectable::PointerPressed(const PointerEventData& e) {
    if (!IsInteractable() || IsPressedBy(e.pointerId)) return;
    m_presses.push_back(e);
    OnPress(e);
}

void Selectable::PointerDragged(const PointerEventData& e) {
    auto it = std::find_if(m_presses.begin(), m_presses.end(),
                           [&e](const PointerEventData& p) { return p.pointerId == e.pointerId; });
    if (it == m_presses.end()) return;
    *it = e;
    OnDrag(e);
}

void Selectable::PointerReleased(const PointerEventData& e, bool inside) {
    auto it = std::find_if(m_presses.begin(), m_presses.end(),
                           [&e](const PointerEventData& p) { return p.pointerId == e.pointerId; });
    if (it == m_presses.end()) return;
    // Forget the press before the listeners run: they may hide or destroy this control.
    m_presses.erase(it);
    OnRelease(e, inside && IsInteractable());
}

void Selectable::ReleaseAll() {
    while (!m_presses.empty()) {
        PointerEventData last = m_presses.back();
        // Removed before the hook runs, so a listener that disables the control and so enters
        // ReleaseAll again meets a shorter list and cannot release this press twice.
        m_presses.pop_back();
        OnRelease(last, false);
    }
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    PointerEventData e;
    e.pointerId = kNoPointer;
    if (RectTransform* rt = rectTransform())
        e.position = e.pressPosition = rt->ScreenRect().center();
    PointerPressed(e);
    // Asked of the list, not assumed: an onPointerDown listener that disables the button has
    // already dropped the press, and then this is false.
    return IsPressedBy(kNoPointer);
}

void Button::Release(bool inside) {
    PointerEventData e;
    e.pointerId = kNoPointer;
    if (RectTransform* rt = rectTransform())
        e.position = e.pressPosition = rt->ScreenRect().center();
    PointerReleased(e, inside);
}

bool Button::Click() {
    if (!Press()) return false;
    // Only OnRelease sets the flag, so an earlier click must be cleared or it would be reported as
    // this one.
    m_clicked = false;
    Release(true);
    return m_clicked;
}

void Button::OnPress(const PointerEventData& /*e*/) {
    onPointerDown.Invoke();
}

void Button::OnRelease(const PointerEventData& /*e*/, bool click) {
    onPointerUp.Invoke();
    // The release may have hidden or disabled the button: then it does not click.
    if (click && IsInteractable()) {
        m_clicked = true;
        onClick.Invoke();
    }
}
