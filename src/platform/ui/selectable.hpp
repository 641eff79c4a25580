// Controls that take pointer presses: the Selectable base and Button.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/component.hpp"
#include "platform/ui/listeners.hpp"

#include <climits>
#include <vector>

class RectTransform;

// One pointer (a finger, or the mouse) as a control sees it. Screen pixels, origin bottom left.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 pressPosition{0.0f, 0.0f};
    Vector2 delta{0.0f, 0.0f};
};

// The base of controls. The event system presses, drags and releases it; several pointers may
// hold one control at a time, each released on its own.
class Selectable : public Component {
public:
    // The id of a press made without a pointer (keyboard, tests).
    static constexpr int kNoPointer = INT_MIN;

    Selectable() = default;
    // A copy starts unpressed.
    Selectable(const Selectable& o) : Component(o), m_interactable(o.m_interactable) {}

    bool interactable() const { return m_interactable; }
    // Turning it off lets go of any pointer holding it, without a click.
    void setInteractable(bool on);
    // Interactable, enabled and on an active object.
    bool IsInteractable() const { return m_interactable && isActiveAndEnabled(); }

    bool isPressed() const { return !m_presses.empty(); }
    bool IsPressedBy(int pointerId) const;
    RectTransform* rectTransform() const;

    // Engine side, called by the event system.
    void PointerPressed(const PointerEventData& e);
    void PointerDragged(const PointerEventData& e);
    // `inside`: the pointer came up over this control, which makes a click.
    void PointerReleased(const PointerEventData& e, bool inside);
    // Lets go of every pointer without a click.
    void ReleaseAll();

    // A hidden, disabled or destroyed control never stays held. Overrides must call this.
    void OnDisable() override { ReleaseAll(); }

protected:
    virtual void OnPress(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnRelease(const PointerEventData& /*e*/, bool /*click*/) {}

private:
    bool m_interactable = true;
    std::vector<PointerEventData> m_presses;
};

class Button : public ComponentOf<Button, Selectable> {
public:
    // Released over the button by the pointer that pressed it.
    Listeners<> onClick;
    // For hold controls: when a pointer presses, and when it lets go, wherever that happens.
    Listeners<> onPointerDown;
    Listeners<> onPointerUp;

    // A press without a pointer (keyboard, tests): false when the button cannot be pressed.
    bool Press();
    // Ends that press; `inside` says whether it counts as a click.
    void Release(bool inside = true);
    // Press and release: true when it clicked.
    bool Click();

protected:
    void OnPress(const PointerEventData& e) override;
    void OnRelease(const PointerEventData& e, bool click) override;

private:
    bool m_clicked = false;
};
