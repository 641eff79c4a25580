// The transform of an interface element: a rectangle placed by anchors in its parent's rectangle.
//
// Canvas space has y up: anchor (0, 0) is the parent's bottom-left corner, (1, 1) its top right.
// Under a root canvas the world space of these transforms is the screen in pixels, origin at the
// bottom left (the touch coordinates), so Transform::position() of an element is its pivot on
// screen. Rotation and scale come from the Transform's local rotation and scale.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/transform.hpp"

#include <array>
#include <string>

class Canvas;
class GameObject;
class Scene;

class RectTransform : public ComponentOf<RectTransform, Transform> {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() = default;
    // A copy keeps its rectangle; its place follows from it in whatever parent it gets.
    RectTransform(const RectTransform& o);

    bool isRect() const override { return true; }

    Vector2 anchorMin() const { return m_anchorMin; }
    void setAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return m_anchorMax; }
    void setAnchorMax(Vector2 v);
    Vector2 pivot() const { return m_pivot; }
    void setPivot(Vector2 v);
    // The size minus the part the anchors give: the whole size when both anchors coincide.
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vector2 v);
    // The pivot's position relative to the anchors' reference point (the point between the
    // anchors at the pivot's fractions).
    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 v);
    // The lower-left and upper-right corners relative to the corresponding anchors.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);

    // The rectangle in the element's own space, relative to its pivot.
    Rect rect() const;
    // Sets the width or height, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Corners in world space (screen pixels under a root canvas), with rotation and scale:
    // bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The smallest screen-aligned rectangle holding the corners, in pixels, origin bottom left.
    Rect ScreenRect() const;
    // The same in canvas units (the screen rectangle divided by the canvas's scale factor).
    Rect CanvasRect() const;
    // The point of the element's own space (relative to the pivot) under a screen point; false
    // when the element covers no area on screen (zero size or scale).
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& localPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    // The outermost canvas at or above this element, or null.
    Canvas* rootCanvas() const;

    // Engine side.
    // Places this element and every element below it from their anchors again.
    void LayoutTree();
    // Lays a root canvas over the screen.
    void PlaceAsRoot(Vector2 size, Vector2 screenCentre, float scale);
    // Corners for a given local-to-world matrix, without bringing the layout up to date.
    std::array<Vector3, 4> CornersWith(const Matrix4x4& localToWorld) const;

private:
    Vector2 Size() const;
    Vector2 AnchorReference() const;
    Rect LocalRect() const;
    // Brings this element and those above it up to date, top first.
    void EnsureLayout();
    // Takes in a position set through the Transform, then places the element from its anchors.
    void SyncSelf();

    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_sizeDelta{100.0f, 100.0f};
    Vector2 m_anchoredPosition{0.0f, 0.0f};

    // Marks a change of this element's own rectangle (anchors, pivot, size) or of its anchored
    // position, for the next SyncSelf.
    void MarkSizeChanged();
    void MarkPositionChanged() { m_positionChanged = true; }

    // What the last layout wrote, to tell a position set through the Transform (or a move to
    // another parent) from one the layout set. A new element or copy trusts its anchored
    // position first.
    bool m_fresh = true;
    const Transform* m_syncedParent = nullptr;
    Vector2 m_syncedReference{0.0f, 0.0f};
    Vector3 m_syncedLocal{0.0f, 0.0f, 0.0f};

    // Layout is asked for on every read and every frame, but changes rarely: an element is
    // placed again only when its own values, its parent or its parent's rectangle changed, or
    // it was moved through the Transform. `m_version` counts the changes of this element's
    // rectangle (what its children are placed in).
    bool m_sizeChanged = false;
    bool m_positionChanged = false;
    unsigned long long m_version = 0;
    unsigned long long m_syncedParentVersion = 0;
};

namespace RectTransformUtility {
// Where a screen point lies within the parallelogram of four corners (in GetWorldCorners
// order), as fractions of its width and height: (0, 0) at the first corner, (1, 1) at the third.
// False when the corners enclose no area.
bool FractionInCorners(const std::array<Vector3, 4>& corners, Vector2 point, Vector2& fraction);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                        Vector2& localPoint);
} // namespace RectTransformUtility

// A new scene object with a RectTransform, as the last child of `parent` (if any).
GameObject* CreateUIObject(Scene& scene, const std::string& name, Transform* parent = nullptr);
