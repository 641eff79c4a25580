/*
 * Turns raw pointer input into presses, drags and releases on controls. A press raycasts the root
 * canvases from front to back and remembers the control it found; later moves and the release go
 * to that control, wherever the pointer is by then. Alongside, the events of one followed pointer
 * are queued until TakeGuiEvents collects them.
 */
#include "platform/ui/event_system.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_mask.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace {
// A frame holds a handful of pointer events; with nobody running the GUI pass the backlog
// must not grow without end.
constexpr std::size_t kGuiBacklog = 256;

// Scale applies first, then rotation, then the move into the parent's space.
Matrix4x4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4x4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4x4(1.0f), t.localScale());
}

// Whether the element catches pointers at all: a raycast-target graphic or an interactable
// control on it.
bool Catches(const GameObject* obj) {
    for (const auto& c : obj->components()) {
        if (c->m_destroyed || !c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get())) {
            // A graphic that is no raycast target does not end the search: a later component may
            // still catch.
            if (g->raycastTarget) return true;
        } else if (auto* s = dynamic_cast<const Selectable*>(c.get())) {
            if (s->interactable()) return true;
        }
    }
    return false;
}

// The topmost catching element of a subtree under the point: children drawn later first,
// then the element itself, which lies beneath its children.
RectTransform* TopmostAt(RectTransform* rt, const Matrix4x4& parentWorld, Vector2 point) {
    if (!rt->gameObject()->activeSelf()) return nullptr;
    // The matrix is built up on the way down, so no element has to climb back to the root for its
    // own.
    Matrix4x4 world = parentWorld * LocalMatrix(*rt);
    // Geometry first: it is cheaper than looking through the components.
    Vector2 f;
    // The far edges are left out, so a point on the border shared by two adjoining elements hits
    // just one. The fraction is read only when FractionInCorners has filled it in.
    const bool inside = RectTransformUtility::FractionInCorners(rt->CornersWith(world), point, f) &&
                        f.x >= 0.0f && f.x < 1.0f && f.y >= 0.0f && f.y < 1.0f;
    // What a mask clips away cannot be pressed either.
    if (!inside) {
        // Without an enabled mask the walk goes on, because children may reach outside their
        // parent's rectangle.
        const auto* mask = rt->gameObject()->GetComponent<RectMask2D>();
        if (mask && mask->enabled()) return nullptr;
    }
    const auto& kids = rt->children();
    // The index is unsigned, so it is tested before it is lowered: three children are visited as
    // 2, 1, 0.
    for (std::size_t i = kids.size(); i-- > 0;) {
        if (!kids[i]->isRect()) continue;
        if (RectTransform* hit = TopmostAt(static_cast<RectTransform*>(kids[i]), world, point))
            return hit;
    }
    return inside && Catches(rt->gameObject()) ? rt : nullptr;
}

// The nearest enabled control at or above the element, if it is interactable.
Selectable* ControlFor(RectTransform* element, const RectTransform* top) {
    for (Transform* t = element; t; t = t->parent()) {
        // The first enabled control settles the answer. If it is not interactable the result is
        // null, and controls further up are not tried; disabled ones are passed over.
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->enabled()) return s->interactable() ? s : nullptr;
        if (t == top) break;
    }
    return nullptr;
}
} // namespace

EventSystem::Hit EventSystem::RaycastHit(Vector2 screenPos) {
    std::vector<Canvas*> canvases = Canvas::RootCanvases(m_scene);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        RectTransform* root = (*it)->rectTransform();
        // TopmostAt reads positions and sizes without laying out, so the tree must be up to date
        // first.
        root->LayoutTree();
        Matrix4x4 base = root->parent() ? root->parent()->localToWorldMatrix() : Matrix4x4(1.0f);
        if (RectTransform* e = TopmostAt(root, base, screenPos)) return {e, ControlFor(e, root)};
    }
    return {};
}

Selectable* EventSystem::Raycast(Vector2 screenPos) {
    return RaycastHit(screenPos).target;
}

bool EventSystem::IsPointerOverUI(Vector2 screenPos) {
    return RaycastHit(screenPos).element != nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return std::any_of(m_pointers.begin(), m_pointers.end(),
                       [pointerId](const Pointer& p) { return p.id == pointerId; });
}

// The result points into m_pointers and is invalid once that vector grows or shrinks, so PointerUp
// and PointerCancel copy the entry before erasing it.
EventSystem::Pointer* EventSystem::Find(int pointerId) {
    auto it = std::find_if(m_pointers.begin(), m_pointers.end(),
                           [pointerId](const Pointer& p) { return p.id == pointerId; });
    return it == m_pointers.end() ? nullptr : &*it;
}

void EventSystem::RecordGui(PointerPhase phase, int pointerId, Vector2 screenPos) {
    // With no followed pointer this comparison also fails to match, so PointerDown sets
    // m_guiPointer before recording, and the release clears it only after its Up is recorded.
    if (m_guiPointer != pointerId) return;
    m_guiPosition = screenPos;
    // A full backlog is dropped whole, and the queue starts again with this event.
    if (m_guiEvents.size() >= kGuiBacklog) m_guiEvents.clear();
    m_guiEvents.push_back({phase, pointerId, screenPos});
}

std::vector<PointerRecord> EventSystem::TakeGuiEvents() {
    std::vector<PointerRecord> out;
    out.swap(m_guiEvents);
    return out;
}

void EventSystem::LetGo(const Pointer& p, Vector2 screenPos, bool mayClick) {
    Selectable* s = p.pressed.get();
    if (!s || !s->IsPressedBy(p.id)) return; // hidden or disabled meanwhile: already let go
    // A click needs the release to reach the same control as the press; a cancel skips the
    // raycast.
    bool inside = mayClick && Raycast(screenPos) == s;
    PointerEventData e{p.id, screenPos, p.pressPosition, screenPos - p.position};
    s->PointerReleased(e, inside);
}

void EventSystem::PointerDown(int pointerId, Vector2 screenPos) {
    if (Find(pointerId)) PointerCancel(pointerId); // a lost up: no click for the old press
    if (!m_guiPointer) m_guiPointer = pointerId;
    RecordGui(PointerPhase::Down, pointerId, screenPos);
    Selectable* target = Raycast(screenPos);
    Pointer p;
    p.id = pointerId;
    p.position = p.pressPosition = screenPos;
    p.pressed = target;
    // Stored even when no control was hit, so IsPointerDown and later moves still know this
    // pointer. It is stored before the control is told, so the control already sees the pointer as
    // down.
    m_pointers.push_back(p);
    if (target) target->PointerPressed({pointerId, screenPos, screenPos, {0.0f, 0.0f}});
}

void EventSystem::PointerMove(int pointerId, Vector2 screenPos) {
    Pointer* p = Find(pointerId);
    if (!p) return;
    // The delta needs the previous position, so it is taken before that is overwritten: from (10,
    // 10) to (14, 9) gives (4, -1).
    PointerEventData e{pointerId, screenPos, p->pressPosition, screenPos - p->position};
    p->position = screenPos;
    Selectable* s = p->pressed.get();
    RecordGui(PointerPhase::Move, pointerId, screenPos);
    if (s && s->IsPressedBy(pointerId)) s->PointerDragged(e);
}

void EventSystem::PointerUp(int pointerId, Vector2 screenPos) {
    Pointer* found = Find(pointerId);
    if (!found) return;
    Pointer p = *found;
    // Erased before LetGo, so whatever the release sets off no longer finds this pointer down.
    m_pointers.erase(m_pointers.begin() + (found - m_pointers.data()));
    RecordGui(PointerPhase::Up, pointerId, screenPos);
    if (m_guiPointer == pointerId) m_guiPointer.reset();
    LetGo(p, screenPos, true);
}

void EventSystem::PointerCancel(int pointerId) {
    Pointer* found = Find(pointerId);
    if (!found) return;
    Pointer p = *found;
    m_pointers.erase(m_pointers.begin() + (found - m_pointers.data()));
    // The phases include no cancel, so the GUI pass gets an Up at the last known position.
    RecordGui(PointerPhase::Up, pointerId, p.position);
    if (m_guiPointer == pointerId) m_guiPointer.reset();
    LetGo(p, p.position, false);
}
