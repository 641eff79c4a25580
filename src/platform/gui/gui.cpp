/*
 * Keeps the GUI state in one shared static object and drives it through each frame. Run turns
 * every queued pointer record into an event and calls scene.RunGUI for it, then calls it once more
 * for a repaint. Only in that last call does DrawTexture record commands, each with the matrix and
 * colour set at that moment. The finished list is then swapped in for DrawCommands to return.
 */
#include "platform/gui/gui.hpp"

#include "platform/scene/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <utility>

namespace {
struct GuiState {
    Event current;
    Matrix4x4 matrix{1.0f};
    Color color = Color::white();
    bool repainting = false;
    std::vector<GuiDrawCommand> recording;
    std::vector<GuiDrawCommand> commands;
};

GuiState& State() {
    static GuiState s;
    return s;
}

// Starts an event from a fresh state, so a matrix, colour or Use() left over from the previous
// event can't leak into this one.
void BeginEvent(EventType type, Vector2 guiPosition) {
    GuiState& s = State();
    s.current = Event{};
    s.current.type = type;
    s.current.mousePosition = guiPosition;
    s.matrix = Matrix4x4(1.0f);
    s.color = Color::white();
}

EventType TypeOf(PointerPhase phase) {
    switch (phase) {
    case PointerPhase::Down:
        return EventType::MouseDown;
    case PointerPhase::Move:
        return EventType::MouseDrag;
    case PointerPhase::Up:
        return EventType::MouseUp;
    }
    return EventType::Ignore;
}
} // namespace

// Returns a reference into the shared state, so Use() called through it is seen by later readers
// until BeginEvent replaces the event.
Event& Event::current() {
    return State().current;
}

Matrix4x4 GUI::matrix() {
    return State().matrix;
}
void GUI::setMatrix(const Matrix4x4& m) {
    State().matrix = m;
}
Color GUI::color() {
    return State().color;
}
void GUI::setColor(const Color& c) {
    State().color = c;
}

void GUI::DrawTexture(const Rect& position, std::shared_ptr<Texture> image) {
    GuiState& s = State();
    if (!s.repainting || !image) return;
    s.recording.push_back({position, std::move(image), s.matrix, s.color});
}

// Moves the pivot to the origin, rotates, and moves it back: 90 degrees about (10, 10) takes the
// point (20, 10) to (10, 20).
void GUIUtility::RotateAroundPivot(float angle, Vector2 pivotPoint) {
    // With y pointing down, a turn from +x toward +y is clockwise on screen.
    Vector3 pivot(pivotPoint, 0.0f);
    Matrix4x4 about = glm::translate(Matrix4x4(1.0f), pivot) *
                      glm::rotate(Matrix4x4(1.0f), angle * Mathf::Deg2Rad, Vector3(0, 0, 1)) *
                      glm::translate(Matrix4x4(1.0f), -pivot);
    State().matrix = about * State().matrix;
}

Vector2 GuiPass::ScreenToGui(Vector2 screenPoint) {
    // On a screen 600 pixels high, y = 100 from the bottom becomes 500 from the top.
    return {screenPoint.x, Canvas::ScreenSize().y - screenPoint.y};
}

void GuiPass::Run(Scene& scene) {
    GuiState& s = State();
    EventSystem& events = scene.Service<EventSystem>();
    for (const PointerRecord& r : events.TakeGuiEvents()) {
        BeginEvent(TypeOf(r.phase), ScreenToGui(r.position));
        scene.RunGUI();
    }
    s.recording.clear();
    BeginEvent(EventType::Repaint, ScreenToGui(events.guiPointerPosition()));
    s.repainting = true;
    scene.RunGUI();
    s.repainting = false;
    // The swap comes after the whole repaint, so DrawCommands holds the previous frame's list
    // until then; the clear below drops that old list and its hold on the textures.
    s.commands.swap(s.recording);
    s.recording.clear();
    BeginEvent(EventType::Ignore, s.current.mousePosition);
}

const std::vector<GuiDrawCommand>& GuiPass::DrawCommands() {
    return State().commands;
}

void GuiPass::Reset() {
    GuiState& s = State();
    s.commands.clear();
    s.recording.clear();
    s.repainting = false;
    BeginEvent(EventType::Ignore, {0.0f, 0.0f});
}
