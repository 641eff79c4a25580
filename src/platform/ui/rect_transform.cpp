#include "platform/ui/rect_transform.hpp"

#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
RectTransform* AsRect(Transform* t) {
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}
} // namespace

RectTransform::RectTransform(const RectTransform& o)
    : ComponentOf(o), m_anchorMin(o.m_anchorMin), m_anchorMax(o.m_anchorMax), m_pivot(o.m_pivot),
      m_sizeDelta(o.m_sizeDelta), m_anchoredPosition(o.m_anchoredPosition) {}

// --- Layout -------------------------------------------------------------------------------------

Vector2 RectTransform::Size() const {
    const RectTransform* p = AsRect(parent());
    Vector2 parentSize = p ? p->Size() : Vector2(0.0f);
    return parentSize * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* p = AsRect(parent());
    if (!p) return {0.0f, 0.0f};
    Vector2 anchor = m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot;
    // The parent's space has its origin at the parent's pivot.
    return (anchor - p->m_pivot) * p->Size();
}

Rect RectTransform::LocalRect() const {
    Vector2 s = Size();
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

void RectTransform::MarkSizeChanged() {
    m_sizeChanged = true;
    ++m_version;
}

void RectTransform::SyncSelf() {
    Vector3 local = localPosition();
    const Transform* p = parent();
    const RectTransform* rp = AsRect(parent());
    const unsigned long long parentVersion = rp ? rp->m_version : 0;
    const bool placeChanged =
        m_fresh || m_sizeChanged || p != m_syncedParent || parentVersion != m_syncedParentVersion;
    if (!placeChanged && !m_positionChanged && local == m_syncedLocal) return;

    if (m_fresh) {
        m_fresh = false;
    } else if (p != m_syncedParent) {
        // Moved to another parent keeping its world place: read the new anchored position.
        if (local != m_syncedLocal) m_anchoredPosition = Vector2(local) - AnchorReference();
    } else if (local != m_syncedLocal) {
        // Moved through the Transform: relative to the anchors as they were then.
        m_anchoredPosition = Vector2(local) - m_syncedReference;
    }
    // This rectangle may differ now, so the children are placed again when next asked.
    if (placeChanged && !m_sizeChanged) ++m_version;
    m_sizeChanged = false;
    m_positionChanged = false;
    m_syncedParent = p;
    m_syncedParentVersion = parentVersion;
    m_syncedReference = AnchorReference();
    m_syncedLocal = Vector3(m_syncedReference + m_anchoredPosition, local.z);
    if (m_syncedLocal != local) setLocalPosition(m_syncedLocal);
}

void RectTransform::EnsureLayout() {
    if (RectTransform* p = AsRect(parent())) {
        p->EnsureLayout();
    } else if (GameObject* g = gameObject()) {
        // The top of the chain: a canvas lays itself over the screen again after a resize.
        if (Canvas* c = g->GetComponent<Canvas>()) c->RefreshIfNeeded();
    }
    SyncSelf();
}

void RectTransform::LayoutTree() {
    SyncSelf();
    for (Transform* child : children())
        if (RectTransform* r = AsRect(child)) r->LayoutTree();
}

void RectTransform::PlaceAsRoot(Vector2 size, Vector2 screenCentre, float scale) {
    m_anchorMin = m_anchorMax = {0.0f, 0.0f};
    m_pivot = {0.5f, 0.5f};
    m_sizeDelta = size;
    m_anchoredPosition = screenCentre;
    m_fresh = true;
    MarkSizeChanged();
    setLocalRotation(Quat::identity());
    setLocalScale({scale, scale, 1.0f});
    LayoutTree();
}

// --- Properties ---------------------------------------------------------------------------------

// Setting a value it already has changes nothing, so nothing is laid out again (some elements
// copy their values from others every frame).
void RectTransform::setAnchorMin(Vector2 v) {
    if (v == m_anchorMin) return; // never changed by laying out, so no need to lay out to compare
    EnsureLayout();
    m_anchorMin = v;
    MarkSizeChanged();
    LayoutTree();
}

void RectTransform::setAnchorMax(Vector2 v) {
    if (v == m_anchorMax) return; // never changed by laying out, so no need to lay out to compare
    EnsureLayout();
    m_anchorMax = v;
    MarkSizeChanged();
    LayoutTree();
}

void RectTransform::setPivot(Vector2 v) {
    if (v == m_pivot) return; // never changed by laying out, so no need to lay out to compare
    EnsureLayout();
    m_pivot = v;
    MarkSizeChanged();
    LayoutTree();
}

void RectTransform::setSizeDelta(Vector2 v) {
    if (v == m_sizeDelta) return; // never changed by laying out, so no need to lay out to compare
    EnsureLayout();
    m_sizeDelta = v;
    MarkSizeChanged();
    LayoutTree();
}

Vector2 RectTransform::anchoredPosition() const {
    const_cast<RectTransform*>(this)->EnsureLayout();
    return m_anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vector2 v) {
    EnsureLayout();
    if (v == m_anchoredPosition) return;
    m_anchoredPosition = v;
    MarkPositionChanged();
    // Children sit relative to this element's rectangle, which has not changed.
    SyncSelf();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - m_sizeDelta * m_pivot;
}

void RectTransform::setOffsetMin(Vector2 v) {
    Vector2 change = v - offsetMin();
    if (change == Vector2(0.0f)) return;
    m_sizeDelta -= change;
    m_anchoredPosition += change * (Vector2(1.0f) - m_pivot);
    MarkSizeChanged();
    LayoutTree();
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + m_sizeDelta * (Vector2(1.0f) - m_pivot);
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 change = v - offsetMax();
    if (change == Vector2(0.0f)) return;
    m_sizeDelta += change;
    m_anchoredPosition += change * m_pivot;
    MarkSizeChanged();
    LayoutTree();
}

Rect RectTransform::rect() const {
    const_cast<RectTransform*>(this)->EnsureLayout();
    return LocalRect();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    EnsureLayout();
    int i = static_cast<int>(axis);
    const RectTransform* p = AsRect(parent());
    float parentSize = p ? p->Size()[i] : 0.0f;
    const float delta = size - parentSize * (m_anchorMax[i] - m_anchorMin[i]);
    if (delta == m_sizeDelta[i]) return;
    m_sizeDelta[i] = delta;
    MarkSizeChanged();
    LayoutTree();
}

// --- Geometry -----------------------------------------------------------------------------------

std::array<Vector3, 4> RectTransform::CornersWith(const Matrix4x4& m) const {
    Rect r = LocalRect();
    auto at = [&m](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    return {at(r.xMin(), r.yMin()), at(r.xMin(), r.yMax()), at(r.xMax(), r.yMax()),
            at(r.xMax(), r.yMin())};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const_cast<RectTransform*>(this)->EnsureLayout();
    return CornersWith(localToWorldMatrix());
}

Rect RectTransform::ScreenRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::CanvasRect() const {
    Rect s = ScreenRect();
    Canvas* c = rootCanvas();
    float k = c ? c->scaleFactor() : 1.0f;
    return {s.x / k, s.y / k, s.width / k, s.height / k};
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const {
    Vector2 f;
    if (!RectTransformUtility::FractionInCorners(GetWorldCorners(), screenPoint, f)) return false;
    Rect r = LocalRect();
    localPoint = {r.x + f.x * r.width, r.y + f.y * r.height};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 f;
    return RectTransformUtility::FractionInCorners(GetWorldCorners(), screenPoint, f) &&
           f.x >= 0.0f && f.x < 1.0f && f.y >= 0.0f && f.y < 1.0f;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Transform* t = const_cast<RectTransform*>(this); t; t = t->parent())
        if (GameObject* g = t->gameObject())
            if (Canvas* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

namespace RectTransformUtility {
bool FractionInCorners(const std::array<Vector3, 4>& corners, Vector2 point, Vector2& fraction) {
    Vector2 origin(corners[0]);
    Vector2 across = Vector2(corners[3]) - origin;
    Vector2 up = Vector2(corners[1]) - origin;
    float det = across.x * up.y - across.y * up.x;
    // Zero size or scale (or turned edge-on): nothing to hit, and no division by zero.
    if (!(std::fabs(det) > 1e-9f)) return false;
    Vector2 d = point - origin;
    fraction = {(d.x * up.y - d.y * up.x) / det, (across.x * d.y - across.y * d.x) / det};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    return rect && rect->ContainsScreenPoint(screenPoint);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                        Vector2& localPoint) {
    return rect && rect->ScreenPointToLocalPoint(screenPoint, localPoint);
}
} // namespace RectTransformUtility

GameObject* CreateUIObject(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->ReplaceTransform(std::make_unique<RectTransform>());
    static_cast<RectTransform*>(obj->transform())->LayoutTree();
    return obj;
}
