// The immediate-mode GUI pass: OnGUI runs once per pointer event and once to repaint.
//
// GUI coordinates are pixels with the origin at the top left of the screen and y down. GUI::matrix
// maps them to the screen; it is the identity at the start of every event. Drawing is recorded
// during the repaint event and replayed by the renderer after the canvas.
#pragma once

#include "platform/math.hpp"

#include <memory>
#include <vector>

class Scene;
class Texture;

enum class EventType {
    MouseDown = 0,
    MouseUp = 1,
    MouseDrag = 3,
    Repaint = 7,
    Layout = 8,
    Ignore = 11,
    Used = 12
};

class Event {
public:
    EventType type = EventType::Ignore;
    // The GUI pointer, in GUI coordinates.
    Vector2 mousePosition{0.0f, 0.0f};
    int button = 0;

    // Marks the event as dealt with: later OnGUI calls of the same event see it as used.
    void Use() { type = EventType::Used; }

    // The event being handled; outside the GUI pass an event of type Ignore.
    static Event& current();
};

class GUI {
public:
    static Matrix4x4 matrix();
    static void setMatrix(const Matrix4x4& m);
    // Tints what is drawn next.
    static Color color();
    static void setColor(const Color& c);

    // Draws a texture stretched into a rectangle (GUI coordinates), through the current matrix.
    // Only the repaint event draws; a null texture draws nothing.
    static void DrawTexture(const Rect& position, std::shared_ptr<Texture> image);
};

class GUIUtility {
public:
    // Turns what is drawn next by `angle` degrees about a point in GUI coordinates; a positive
    // angle turns clockwise on screen. Applied after the current matrix.
    static void RotateAroundPivot(float angle, Vector2 pivotPoint);
};

// One recorded DrawTexture.
struct GuiDrawCommand {
    Rect rect; // GUI coordinates
    std::shared_ptr<Texture> texture;
    Matrix4x4 matrix{1.0f}; // GUI coordinates to screen GUI coordinates
    Color color = Color::white();
};

class GuiPass {
public:
    // Once per frame: OnGUI of the scene for each pointer event of the GUI pointer since the
    // last run, then for a repaint that records the draw commands.
    static void Run(Scene& scene);
    // What the last repaint drew, in order.
    static const std::vector<GuiDrawCommand>& DrawCommands();
    // Forgets the draw commands and the GUI state (tests).
    static void Reset();
    // Screen pixels (origin bottom left) to GUI coordinates.
    static Vector2 ScreenToGui(Vector2 screenPoint);
};
