// Routes pointer presses, drags and releases to the interface's controls.
//
// A press goes to the topmost element under the pointer (later siblings and children draw on
// top of earlier ones; canvases by sorting order). The element is hit when its rectangle, with
// rotation and scale, holds the point and it has a raycast-target graphic or an interactable
// control. The press then goes to the nearest control at or above that element (a button's
// label presses the button); when there is none, or it is not interactable, the element blocks
// the press (a panel covering buttons). Each pointer is followed on its own.
#pragma once

#include "platform/math.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/scene.hpp"

#include <optional>
#include <vector>

class RectTransform;
class Selectable;

enum class PointerPhase { Down = 0, Move = 1, Up = 2 };

// A pointer event as the GUI pass replays it. Screen pixels, origin bottom left.
struct PointerRecord {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};
};

class EventSystem : public SceneService {
public:
    // The mouse's pointer id; fingers use their own ids (0 and up).
    static constexpr int kMousePointer = -1;

    explicit EventSystem(Scene& scene) : m_scene(scene) {}

    // Pointer input, screen pixels with the origin at the bottom left. A move of a pointer that
    // is not down is ignored; a second down without an up first lets go of the earlier press.
    void PointerDown(int pointerId, Vector2 screenPos);
    void PointerMove(int pointerId, Vector2 screenPos);
    void PointerUp(int pointerId, Vector2 screenPos);
    // The pointer was taken away (a cancelled touch): lets go without a click.
    void PointerCancel(int pointerId);

    // The control a press at this point would reach; null over nothing or a blocking element.
    Selectable* Raycast(Vector2 screenPos);
    // Whether any interface element (blocking or not) lies under the point.
    bool IsPointerOverUI(Vector2 screenPos);
    bool IsPointerDown(int pointerId) const;

    // The events of the GUI's pointer since the GUI pass last took them: the first pointer
    // to go down while no other is down is followed until it comes up (the mouse, or the
    // first finger).
    std::vector<PointerRecord> TakeGuiEvents();
    // Where that pointer last was.
    Vector2 guiPointerPosition() const { return m_guiPosition; }

private:
    struct Pointer {
        int id = 0;
        Vector2 position{0.0f, 0.0f};
        Vector2 pressPosition{0.0f, 0.0f};
        ObjectRef<Selectable> pressed;
    };
    struct Hit {
        RectTransform* element = nullptr;
        Selectable* target = nullptr;
    };
    Hit RaycastHit(Vector2 screenPos);
    Pointer* Find(int pointerId);
    void LetGo(const Pointer& p, Vector2 screenPos, bool mayClick);
    void RecordGui(PointerPhase phase, int pointerId, Vector2 screenPos);

    Scene& m_scene;
    std::vector<Pointer> m_pointers;
    std::optional<int> m_guiPointer;
    Vector2 m_guiPosition{0.0f, 0.0f};
    std::vector<PointerRecord> m_guiEvents;
};
