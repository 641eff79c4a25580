/*
 * Checks layout, pointer routing, buttons, sliders and text against screen coordinates worked out
 * by hand, with the origin at the bottom left and y going up. A helper scene sets the screen size,
 * becomes the active scene and creates one root canvas; its methods place elements and attach
 * listeners that write to a log. Tests send pointer calls through the scene's event system, then
 * compare the log or the resulting rectangles. Screen size and active scene are global, so the
 * helper sets both when built and restores them when destroyed, and most table-driven tests build
 * a new one for each case.
 */
#include "platform/render/screen.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The cast is unchecked, so pass only objects made as UI elements or canvases. For a plain
// Transform it would be undefined behaviour.
RectTransform* Rt(GameObject* g) {
    return static_cast<RectTransform*>(g->transform());
}

// Rectangles are given as their bottom-left corner plus width and height.
void ExpectRect(const Rect& actual, const Rect& expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.width, expected.width, eps);
    EXPECT_NEAR(actual.height, expected.height, eps);
}

// Tests fill this by position, so the order of the fields is part of its use. The defaults
// describe a 100 x 100 element centred in its parent.
struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    // Added to the span between the anchors: the full size when the anchors meet in a point, and a
    // margin, often negative, when they stretch.
    Vector2 size{100.0f, 100.0f};
};

// A scene with one root canvas on a screen of the given size.
class UiScene {
public:
    // The screen size is set before the canvas is created, so its first layout already has the
    // size the test asked for.
    explicit UiScene(int width = 1920, int height = 1080) {
        Screen::SetSize(width, height);
        Scene::SetActive(&scene);
        canvas = CreateCanvas(scene, "Canvas");
    }
    // The body runs before the members are destroyed, so the active pointer is cleared while the
    // scene still exists.
    ~UiScene() {
        Scene::SetActive(nullptr);
        Screen::Reset();
    }

    // A null parent means the root canvas. The scene owns the element; the returned pointer is
    // good until the object is destroyed.
    RectTransform* Place(const std::string& name, const Placement& p, Transform* parent = nullptr) {
        GameObject* g = CreateUIObject(scene, name, parent ? parent : canvas->transform());
        RectTransform* rt = Rt(g);
        rt->setAnchorMin(p.anchorMin);
        rt->setAnchorMax(p.anchorMax);
        rt->setPivot(p.pivot);
        rt->setSizeDelta(p.size);
        // Set last, so the requested position holds whatever the setters above do to it.
        rt->setAnchoredPosition(p.position);
        return rt;
    }
    // An element centred on a screen point (the canvas is 1:1 with the screen at 1080 lines).
    RectTransform* At(const std::string& name, Vector2 centre, Vector2 size,
                      Transform* parent = nullptr) {
        // Both anchors sit at the parent's bottom-left corner, so with a parent given the centre
        // is counted from that corner. In a 200 x 100 button, (100, 50) is the middle.
        return Place(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size}, parent);
    }
    Button* MakeButton(const std::string& name, Vector2 centre, Vector2 size = {200, 100},
                       Transform* parent = nullptr) {
        RectTransform* rt = At(name, centre, size, parent);
        // Gives the button a graphic that a press can hit; the routing cases show that a
        // non-interactable button without one is passed over.
        rt->gameObject()->AddComponent<Image>();
        Button* b = rt->gameObject()->AddComponent<Button>();
        // The listeners hold this object's address, so a UiScene must not be copied or moved. The
        // name is captured by value because the parameter is only a reference.
        b->onPointerDown.AddListener([this, name] { log.push_back(name + ":down"); });
        b->onPointerUp.AddListener([this, name] { log.push_back(name + ":up"); });
        b->onClick.AddListener([this, name] { log.push_back(name + ":click"); });
        return b;
    }
    EventSystem& events() { return scene.Service<EventSystem>(); }
    void Tap(Vector2 p, int finger = 0) {
        events().PointerDown(finger, p);
        events().PointerUp(finger, p);
    }
    // Asks what a press would reach without pressing it. An empty string means that nothing was
    // there or that something in front blocked it.
    std::string Pressed(Vector2 p) {
        Selectable* s = events().Raycast(p);
        return s ? s->gameObject()->name() : "";
    }

    Scene scene;
    GameObject* canvas = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

// --- Rectangle math -----------------------------------------------------------------------------

TEST(RectTransformLayout, AnchorsPivotSizeAndPosition) {
    // Worked example, "stretched with margins": the anchors span 400 x 200, the size (-20, -40)
    // leaves 380 x 160, and centring on (960, 540) puts the corner at (770, 460). With the
    // top-left pivot the point (960, 540) is the element's upper left, so y is 540 - 50 = 490.
    struct Case {
        const char* name;
        Placement child;
        Rect screen;
    };
    // Inside a 400x200 panel centred on a 1920x1080 screen: (760, 440) to (1160, 640).
    const Case cases[] = {
        {"centred point anchor",
         {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}},
         {910, 515, 100, 50}},
        {"bottom-left anchor and pivot",
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
         {770, 460, 100, 50}},
        {"top-right anchor and pivot",
         {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}},
         {1060, 590, 100, 50}},
        {"top-left pivot on a centre anchor",
         {{.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {100, 50}},
         {960, 490, 100, 50}},
        {"stretched over the parent",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
         {760, 440, 400, 200}},
        {"stretched with margins",
         {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}},
         {770, 460, 380, 160}},
        {"stretched across, fixed height",
         {{0, .5f}, {1, .5f}, {.5f, 0}, {0, 5}, {0, 30}},
         {760, 545, 400, 30}},
        {"stretched up the right edge",
         {{1, 0}, {1, 1}, {1, .5f}, {-10, 0}, {50, 0}},
         {1100, 440, 50, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        RectTransform* panel =
            ui.Place("Panel", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 200}});
        RectTransform* child = ui.Place("Child", c.child, panel);
        ExpectRect(child->ScreenRect(), c.screen);
        // At 1080 lines the canvas scale is 1, so canvas units and screen pixels agree.
        ExpectRect(child->CanvasRect(), c.screen);
        // The local rectangle is the same size, placed relative to the pivot.
        Rect r = child->rect();
        EXPECT_NEAR(r.width, c.screen.width, 0.01f);
        // The local origin is the pivot, so the corner lies at minus the pivot's share of the
        // size. A pivot y of 1 and a height of 50 give -50.
        EXPECT_NEAR(r.x, -c.child.pivot.x * c.screen.width, 0.01f);
        EXPECT_NEAR(r.y, -c.child.pivot.y * c.screen.height, 0.01f);
        // The transform's world position is the pivot on screen.
        Vector3 p = child->position();
        EXPECT_NEAR(p.x, c.screen.x + c.child.pivot.x * c.screen.width, 0.01f);
        EXPECT_NEAR(p.y, c.screen.y + c.child.pivot.y * c.screen.height, 0.01f);
    }
}

TEST(RectTransformLayout, NestedElementsFollowTheirParentsRectangle) {
    UiScene ui;
    // The panel is 1920 - 200 = 1720 wide and 980 high, from (100, 50). The bar hangs from its top
    // edge at 1030 and starts at 950. The icon's right edge is 10 in from 1820, so it starts at
    // 1810 - 60 = 1750.
    RectTransform* panel = ui.Place("Panel", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-200, -100}});
    RectTransform* bar = ui.Place("Bar", {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}}, panel);
    RectTransform* icon = ui.Place("Icon", {{1, .5f}, {1, .5f}, {1, .5f}, {-10, 0}, {60, 60}}, bar);
    ExpectRect(panel->ScreenRect(), {100, 50, 1720, 980});
    ExpectRect(bar->ScreenRect(), {100, 950, 1720, 80});
    ExpectRect(icon->ScreenRect(), {1750, 960, 60, 60});

    // Resizing a parent moves what is anchored to its edges, keeping anchored positions.
    panel->setSizeDelta({-400, -100});
    ExpectRect(bar->ScreenRect(), {200, 950, 1520, 80});
    ExpectRect(icon->ScreenRect(), {1650, 960, 60, 60});
    EXPECT_EQ(icon->anchoredPosition(), Vector2(-10, 0));

    // Width set with the current (stretched) anchors.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(bar->rect().width, 100, 0.01f);
    EXPECT_NEAR(bar->sizeDelta().x, 100 - 1520, 0.01f);
    // The bar now runs from 910 to 1010 around its pivot, and the icon ends 10 before that right
    // edge.
    ExpectRect(icon->ScreenRect(), {940, 960, 60, 60});
}

TEST(RectTransformLayout, RotationAndScaleShapeTheScreenRectangle) {
    // The screen rectangle is the upright box around the turned corners, and the pivot stays put.
    // A quarter turn about the bottom left sends the 200 width up and the 100 height to the left,
    // so the box starts at 960 - 100 = 860.
    struct Case {
        const char* name;
        Vector2 pivot;
        Vector3 euler;
        Vector3 scale;
        Rect screen;
    };
    // A 200x100 element whose pivot sits at the screen centre (960, 540).
    const Case cases[] = {
        {"plain", {.5f, .5f}, {0, 0, 0}, {1, 1, 1}, {860, 490, 200, 100}},
        {"quarter turn about the centre", {.5f, .5f}, {0, 0, 90}, {1, 1, 1}, {910, 440, 100, 200}},
        {"quarter turn about the bottom left", {0, 0}, {0, 0, 90}, {1, 1, 1}, {860, 540, 100, 200}},
        {"stretched and squashed", {.5f, .5f}, {0, 0, 0}, {2, .5f, 1}, {760, 515, 400, 50}},
        {"turned and scaled", {.5f, .5f}, {0, 0, 90}, {2, 2, 1}, {860, 340, 200, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        RectTransform* e = ui.Place("E", {{.5f, .5f}, {.5f, .5f}, c.pivot, {0, 0}, {200, 100}});
        e->setLocalEulerAngles(c.euler);
        e->setLocalScale(c.scale);
        ExpectRect(e->ScreenRect(), c.screen);
    }
}

TEST(RectTransformLayout, ContainsFollowsTheTurnedShapeNotItsBounds) {
    UiScene ui;
    RectTransform* e = ui.Place("E", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 200}});
    // Half the diagonal of the square is 141.4. Turned by 45 degrees it holds the points whose x
    // and y offsets add up to at most that: 135 is inside, while 90 + 90 = 180 is outside.
    e->setLocalEulerAngles({0, 0, 45});
    EXPECT_TRUE(e->ContainsScreenPoint({960, 540}));
    EXPECT_TRUE(e->ContainsScreenPoint({960, 540 + 135}));      // a turned corner reaches up to 141
    EXPECT_FALSE(e->ContainsScreenPoint({960 + 90, 540 + 90})); // inside the unturned square
    Vector2 local;
    // The local point is counted from the pivot in the element's own turned axes, so 100 to the
    // right on screen becomes (70.71, -70.71).
    ASSERT_TRUE(e->ScreenPointToLocalPoint({960 + 100, 540}, local));
    EXPECT_NEAR(local.x, 70.71f, 0.01f);
    EXPECT_NEAR(local.y, -70.71f, 0.01f);

    // No area (scale zero), no hit and no division by zero.
    e->setLocalScale({0, 1, 1});
    EXPECT_FALSE(e->ContainsScreenPoint({960, 540}));
    EXPECT_FALSE(e->ScreenPointToLocalPoint({960, 540}, local));
}

TEST(CanvasScaling, ScaledByScreenHeight) {
    // The scale is the screen height over 1080, and the canvas width follows from it: at 1024 x
    // 768 the scale is 0.711 and the width 1024 / 0.711 = 1440. The canvas height stays 1080 in
    // every case.
    struct Case {
        int width, height;
        float scale;
        Vector2 canvasSize;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f, {1920, 1080}},
        {1280, 720, 720.0f / 1080, {1920, 1080}},
        {2560, 1080, 1.0f, {2560, 1080}},
        {1024, 768, 768.0f / 1080, {1440, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        UiScene ui(c.width, c.height);
        Canvas* canvas = ui.canvas->GetComponent<Canvas>();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.01f);
        ExpectRect(Rt(ui.canvas)->ScreenRect(), {0, 0, float(c.width), float(c.height)});

        // A 100-unit square in the top-right corner, 20 units in from both edges.
        RectTransform* corner =
            ui.Place("Corner", {{1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}});
        float k = c.scale;
        // The far corner of the square is 20 + 100 = 120 units from both edges. At 1280 x 720 that
        // is 80 pixels, so it starts at (1200, 640).
        ExpectRect(corner->ScreenRect(), {c.width - 120 * k, c.height - 120 * k, 100 * k, 100 * k});
        ExpectRect(corner->CanvasRect(), {c.canvasSize.x - 120, 960, 100, 100});

        // The same element after the window changes to 1920x1080.
        Screen::SetSize(1920, 1080);
        ExpectRect(corner->ScreenRect(), {1800, 960, 100, 100});
    }
}

TEST(RectTransformLayout, PositionSetThroughTheTransformIsTheScreenPoint) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{1920, 1080}, Case{1280, 720}}) {
        SCOPED_TRACE(c.width);
        UiScene ui(c.width, c.height);
        float k = float(c.height) / 1080;
        // Anchored at the bottom centre: the close-call text's placement.
        RectTransform* text =
            ui.Place("Text", {{.5f, 0}, {.5f, 0}, {.5f, .5f}, {0, 300}, {200, 80}});
        // The position is in screen pixels, while the anchored position is in canvas units from
        // the anchor. At 1280 x 720, (300 - 640) / 0.667 = -510 and 400 / 0.667 = 600.
        text->setPosition({300, 400, 0});
        Vector2 ap = text->anchoredPosition();
        EXPECT_NEAR(ap.x, (300 - c.width / 2.0f) / k, 0.01f);
        EXPECT_NEAR(ap.y, 400 / k, 0.01f);
        // The anchor lies on the bottom edge, so an anchored y of 0 puts the pivot there, and x
        // stays at 300.
        text->setAnchoredPosition({ap.x, 0});
        EXPECT_NEAR(text->position().x, 300, 0.01f);
        EXPECT_NEAR(text->position().y, 0, 0.01f);
    }
}

TEST(RectTransformLayout, ReparentingKeepsAnchorsOrScreenPlace) {
    UiScene ui;
    RectTransform* a = ui.At("A", {400, 400}, {400, 400});
    RectTransform* b = ui.At("B", {1400, 600}, {300, 200});
    // Its anchor and pivot are both top right, so its upper right corner sits on A's at (600,
    // 600).
    RectTransform* wallet = ui.Place("Wallet", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}}, a);
    ExpectRect(wallet->ScreenRect(), {500, 550, 100, 50});

    // Keeping local values: the anchors now refer to B.
    wallet->SetParent(b, false);
    ExpectRect(wallet->ScreenRect(), {1450, 650, 100, 50});
    EXPECT_EQ(wallet->anchoredPosition(), Vector2(0, 0));

    // Keeping the world place: the anchored position is read anew.
    wallet->SetParent(a, true);
    ExpectRect(wallet->ScreenRect(), {1450, 650, 100, 50});
    EXPECT_NEAR(wallet->anchoredPosition().x, 1550 - 600, 0.01f);
    EXPECT_NEAR(wallet->anchoredPosition().y, 700 - 600, 0.01f);
}

// Elements are placed again only when something they depend on changed, so every such change
// must reach them: a rectangle above them resized or moved to another parent, a move through the
// Transform, a new screen size. Setting a value an element already has must change nothing.
TEST(RectTransformLayout, EveryChangeAboveReachesTheElementsBelow) {
    UiScene ui;
    RectTransform* a = ui.At("A", {400, 400}, {400, 400});
    RectTransform* b = ui.At("B", {1400, 600}, {300, 200});
    RectTransform* panel = ui.Place("Panel", {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}}, a);
    // The panel covers 210 to 590 across, so the icon's right edge is at 580 and its left edge at
    // 520.
    RectTransform* icon =
        ui.Place("Icon", {{1, .5f}, {1, .5f}, {1, .5f}, {-10, 0}, {60, 60}}, panel);
    ExpectRect(icon->ScreenRect(), {520, 370, 60, 60});

    // The panel's parent changes; the icon, two levels down, follows the new rectangle both
    // when asked and on the drawing path, which reads the Transform after laying out the canvas.
    panel->SetParent(b, false);
    // Called for the layout it performs; the returned list is not needed. The positions are read
    // right after it, before any rectangle is asked for that could trigger a layout itself.
    Canvas::GraphicsInDrawOrder(ui.scene);
    // B is 300 wide, so the panel's right edge is at 1550 - 10 = 1540, and the icon's pivot is 10
    // before it.
    EXPECT_NEAR(icon->position().x, 1530, 0.01f);
    EXPECT_NEAR(icon->position().y, 600, 0.01f);
    ExpectRect(icon->ScreenRect(), {1470, 570, 60, 60});

    // A's size changes while the panel is elsewhere: nothing under B moves.
    a->setSizeDelta({100, 100});
    ExpectRect(icon->ScreenRect(), {1470, 570, 60, 60});
    // B's size changes: the panel stretches and the icon rides its right edge.
    b->setSizeDelta({500, 200});
    ExpectRect(icon->ScreenRect(), {1570, 570, 60, 60});

    // Moved through the Transform, then the same values set again: the move is kept.
    icon->setPosition({1000, 300, 0});
    icon->setSizeDelta(icon->sizeDelta());
    icon->setAnchorMin(icon->anchorMin());
    EXPECT_NEAR(icon->position().x, 1000, 0.01f);
    EXPECT_NEAR(icon->position().y, 300, 0.01f);
    // ...and setting the anchored position it had before the move puts it back.
    icon->setAnchoredPosition({-10, 0});
    ExpectRect(icon->ScreenRect(), {1570, 570, 60, 60});

    // A new screen size lays the canvas out again, down to the icon.
    Screen::SetSize(960, 540);
    ExpectRect(icon->ScreenRect(), {785, 285, 30, 30});
}

TEST(RectTransformLayout, CopiesKeepTheirRectangleInTheirNewParent) {
    UiScene ui;
    RectTransform* strip = ui.At("Strip", {960, 540}, {1000, 200});
    RectTransform* other = ui.At("Other", {500, 200}, {500, 100});
    // Fixed to the left edge and stretched vertically, so the width stays 150 while the height is
    // the parent's less 20.
    RectTransform* tile = ui.Place("Tile", {{0, 0}, {0, 1}, {0, .5f}, {30, 0}, {150, -20}}, strip);
    // The copy keeps the anchored values and not the place on screen. In the lower parent it
    // starts at 250 + 30 = 280 and is 100 - 20 = 80 high; the original does not move.
    GameObject* copy = ui.scene.Instantiate(tile->gameObject(), other);
    RectTransform* c = Rt(copy);
    EXPECT_EQ(c->anchoredPosition(), Vector2(30, 0));
    EXPECT_EQ(c->sizeDelta(), Vector2(150, -20));
    ExpectRect(c->ScreenRect(), {280, 160, 150, 80});
    ExpectRect(tile->ScreenRect(), {490, 450, 150, 180});
}

// --- Pointer routing ----------------------------------------------------------------------------

TEST(PointerRouting, PressReachesTheTopmostInteractableElement) {
    // Each case fills a new scene and names the button that a tap at the point must reach. An
    // empty name covers both a miss and a press that something in front swallows.
    struct Case {
        const char* name;
        std::function<void(UiScene&)> build;
        Vector2 point;
        const char* expected; // "" for nothing
    };
    const Vector2 mid{600, 500};
    const Case cases[] = {
        {"the later sibling is on top",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             ui.MakeButton("B", {650, 500});
         },
         mid, "B"},
        {"outside every element",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
         },
         {900, 900},
         ""},
        {"a child drawn over a later sibling's parent",
         [](UiScene& ui) {
             // A's bottom-left corner is (250, 250), so the child at (350, 250) within it is
             // centred on (600, 500), right on the tested point.
             Button* a = ui.MakeButton("A", {300, 300}, {100, 100});
             ui.MakeButton("B", {600, 500});
             // Over the middle point, but below B with its parent.
             ui.MakeButton("Child", {350, 250}, {50, 50}, a->transform());
         },
         mid, "B"},
        {"a label on a button presses the button",
         [](UiScene& ui) {
             Button* a = ui.MakeButton("A", {600, 500});
             // The label is hit first but is no control itself, so the press goes up to the button
             // that holds it.
             RectTransform* label = ui.At("Label", {100, 50}, {150, 60}, a->transform());
             label->gameObject()->AddComponent<Text>()->text = "Play";
         },
         mid, "A"},
        {"a panel over a button blocks it",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             // An image with no control behind it still takes the press, so the button underneath
             // gets nothing.
             ui.At("Panel", {960, 540}, {1920, 1080})->gameObject()->AddComponent<Image>();
         },
         mid, ""},
        {"a panel that is no raycast target lets presses through",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             Image* img =
                 ui.At("Panel", {960, 540}, {1920, 1080})->gameObject()->AddComponent<Image>();
             img->raycastTarget = false;
         },
         mid, "A"},
        {"a non-interactable button without a graphic is passed over",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             RectTransform* b = ui.At("B", {600, 500}, {200, 100});
             b->gameObject()->AddComponent<Button>()->setInteractable(false);
         },
         mid, "A"},
        {"a non-interactable button with an image takes the press and does nothing",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             ui.MakeButton("B", {600, 500})->setInteractable(false);
         },
         mid, ""},
        {"an inactive button is skipped",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             ui.MakeButton("B", {600, 500})->gameObject()->SetActive(false);
         },
         mid, "A"},
        {"a button in an inactive panel is skipped",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             RectTransform* panel = ui.At("Panel", {600, 500}, {400, 400});
             // The panel's corner is (400, 300), so this button also lies on the tested point and
             // would win if its panel were active.
             ui.MakeButton("B", {200, 200}, {200, 100}, panel);
             panel->gameObject()->SetActive(false);
         },
         mid, "A"},
        {"a disabled button component is skipped",
         [](UiScene& ui) {
             ui.MakeButton("A", {600, 500});
             Button* b = ui.MakeButton("B", {600, 500});
             b->setEnabled(false);
             // The image is switched off as well, since a graphic left on could block the press as
             // the plain panel does.
             b->gameObject()->GetComponent<Image>()->setEnabled(false);
         },
         mid, "A"},
        {"a canvas with a higher sorting order is on top",
         [](UiScene& ui) {
             // The sorting order of 5 decides before creation order does.
             GameObject* top = CreateCanvas(ui.scene, "Overlay", 5);
             ui.MakeButton("Front", {600, 500}, {200, 100}, top->transform());
             ui.MakeButton("A", {600, 500}); // created later, but on the lower canvas
         },
         mid, "Front"},
        {"a turned button is hit by its shape",
         [](UiScene& ui) {
             // Large enough to cover the tested point, which lies in B's upright square but
             // outside the turned one.
             ui.MakeButton("A", {600, 500}, {400, 400});
             ui.MakeButton("B", {600, 500}, {200, 200})
                 ->transform()
                 ->setLocalEulerAngles({0, 0, 45});
         },
         {600 + 90, 500 + 90},
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        c.build(ui);
        // Looking up the target must leave no trace: the log compared below holds the events of a
        // single tap.
        EXPECT_EQ(ui.Pressed(c.point), c.expected);
        ui.Tap(c.point);
        Log expected;
        if (*c.expected) {
            std::string n = c.expected;
            expected = {n + ":down", n + ":up", n + ":click"};
        }
        EXPECT_EQ(ui.log, expected);
    }
}

TEST(PointerRouting, AMaskLetsPressesReachOnlyWhatItShows) {
    UiScene ui;
    // A band from x 400 to 1000 with a mask; a strip of buttons inside it, the first across
    // its left edge, the last beyond its right edge.
    RectTransform* band = ui.At("Band", {700, 500}, {600, 200});
    band->gameObject()->AddComponent<RectMask2D>();
    // The strip has no size and sits at (400, 500) on screen, so button i is centred at x = 400 +
    // 250 * i: the first covers 300 to 500, the last 1300 to 1500.
    RectTransform* strip = ui.At("Strip", {0, 100}, {0, 0}, band);
    for (int i = 0; i < 5; ++i)
        ui.MakeButton("Car" + std::to_string(i), {250.0f * static_cast<float>(i), 0}, {200, 100},
                      strip);
    EXPECT_EQ(ui.Pressed({450, 500}), "Car0") << "its part within the band";
    EXPECT_EQ(ui.Pressed({350, 500}), "") << "its part beyond the band";
    EXPECT_EQ(ui.Pressed({900, 500}), "Car2");
    EXPECT_EQ(ui.Pressed({1400, 500}), "") << "wholly beyond the band";
    // Scrolled into the band, the last one takes presses there.
    strip->setAnchoredPosition({-700, 100});
    EXPECT_EQ(ui.Pressed({700, 500}), "Car4");

    // Nested masks leave their overlap; no mask leaves none.
    RectTransform* inner = ui.At("Inner", {600, 100}, {400, 400}, band);
    inner->gameObject()->AddComponent<RectMask2D>();
    RectTransform* deep = ui.At("Deep", {0, 0}, {10, 10}, inner);
    const std::optional<Rect> clip = RectMask2D::ClipFor(deep);
    ASSERT_TRUE(clip.has_value());
    ExpectRect(*clip, Rect(800, 400, 200, 200));
    // The band carries a mask itself but has none above it: a mask clips what lies below its
    // element, not the element.
    EXPECT_FALSE(RectMask2D::ClipFor(band).has_value());
}

TEST(PointerRouting, ReleaseOutsideOrInsideDecidesTheClick) {
    struct Step {
        PointerPhase phase;
        Vector2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Log log;
    };
    const Vector2 on{600, 500}, off{1500, 900}, other{600, 800};
    using P = PointerPhase;
    // A click needs the press and the release on the same button; where the pointer went in
    // between does not matter. A press that starts on empty ground does not take hold of a button
    // it is later dragged onto. B writes to the same log, so these lists also show that it gets no
    // events.
    const Case cases[] = {
        {"tap", {{P::Down, on}, {P::Up, on}}, {"A:down", "A:up", "A:click"}},
        {"released outside", {{P::Down, on}, {P::Move, off}, {P::Up, off}}, {"A:down", "A:up"}},
        {"left and came back",
         {{P::Down, on}, {P::Move, off}, {P::Move, on}, {P::Up, on}},
         {"A:down", "A:up", "A:click"}},
        {"released over another button",
         {{P::Down, on}, {P::Move, other}, {P::Up, other}},
         {"A:down", "A:up"}},
        {"pressed elsewhere and released on it", {{P::Down, off}, {P::Move, on}, {P::Up, on}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        Button* a = ui.MakeButton("A", on);
        ui.MakeButton("B", other);
        for (const Step& s : c.steps) {
            // Uses finger 3 to show that ids need not start at 0.
            if (s.phase == P::Down) ui.events().PointerDown(3, s.at);
            if (s.phase == P::Move) ui.events().PointerMove(3, s.at);
            if (s.phase == P::Up) ui.events().PointerUp(3, s.at);
        }
        EXPECT_EQ(ui.log, c.log);
        EXPECT_FALSE(a->isPressed());
    }
}

TEST(PointerRouting, FingersHoldControlsIndependently) {
    UiScene ui;
    Button* left = ui.MakeButton("Left", {200, 200});
    Button* accel = ui.MakeButton("Accel", {1700, 200});
    ui.events().PointerDown(0, {200, 200});
    ui.events().PointerDown(1, {1700, 200});
    EXPECT_TRUE(left->isPressed());
    EXPECT_TRUE(accel->isPressed());
    // The steering finger slides off its button; the pedal is untouched.
    ui.events().PointerMove(0, {600, 600});
    // Moved by 10 pixels but still on the pedal, so this release counts as a click.
    ui.events().PointerUp(1, {1700, 210});
    EXPECT_TRUE(left->isPressed());
    EXPECT_FALSE(accel->isPressed());
    ui.events().PointerUp(0, {600, 600});
    EXPECT_EQ(ui.log, (Log{"Left:down", "Accel:down", "Accel:up", "Accel:click", "Left:up"}));

    // A cancelled touch lets go without a click.
    ui.log.clear();
    ui.events().PointerDown(4, {1700, 200});
    ui.events().PointerCancel(4);
    EXPECT_EQ(ui.log, (Log{"Accel:down", "Accel:up"}));
    // Cancelling also forgets the finger itself, not just the button it held.
    EXPECT_FALSE(ui.events().IsPointerDown(4));
}

TEST(PointerRouting, ControlLostWhileHeldIsReleasedWithoutAClick) {
    struct Case {
        const char* name;
        // Takes the control away while the finger is down. The release event has to come at that
        // moment and not wait for the finger to lift.
        std::function<void(UiScene&, Button*)> lose;
    };
    const Case cases[] = {
        {"hidden", [](UiScene&, Button* b) { b->gameObject()->SetActive(false); }},
        {"parent hidden", [](UiScene& ui, Button*) { ui.canvas->SetActive(false); }},
        {"disabled", [](UiScene&, Button* b) { b->setEnabled(false); }},
        {"made non-interactable", [](UiScene&, Button* b) { b->setInteractable(false); }},
        {"destroyed",
         [](UiScene& ui, Button* b) {
             ui.scene.Destroy(b->gameObject());
             // Destroying is deferred, so the frame is ended here to have the button really freed
             // before the finger lifts.
             ui.scene.EndOfFrame();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiScene ui;
        Button* b = ui.MakeButton("Brake", {600, 500});
        ui.events().PointerDown(0, {600, 500});
        c.lose(ui, b);
        EXPECT_EQ(ui.log, (Log{"Brake:down", "Brake:up"}));
        // The finger's own release comes late and must add neither a second up nor a click, nor
        // touch a button already freed.
        ui.events().PointerUp(0, {600, 500});
        EXPECT_EQ(ui.log, (Log{"Brake:down", "Brake:up"}));
    }
}

TEST(PointerRouting, PressWithoutAPointer) {
    UiScene ui;
    Button* b = ui.MakeButton("Horn", {600, 500});
    // Press and Release by code log the same three events as a tap, in the same order.
    ASSERT_TRUE(b->Press());
    EXPECT_TRUE(b->isPressed());
    b->Release();
    EXPECT_EQ(ui.log, (Log{"Horn:down", "Horn:up", "Horn:click"}));

    ui.log.clear();
    // Does all three steps in one call. Refused attempts return false and log nothing, so the
    // final log holds just this one click.
    EXPECT_TRUE(b->Click());
    b->setInteractable(false);
    EXPECT_FALSE(b->Click());
    // Made interactable again, so that being hidden is the one reason left for the refusal below.
    b->setInteractable(true);
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(b->Press());
    EXPECT_EQ(ui.log, (Log{"Horn:down", "Horn:up", "Horn:click"}));
}

TEST(PointerRouting, ListenersMayChangeTheirOwnListWhileRunning) {
    UiScene ui;
    Button* b = ui.MakeButton("Play", {600, 500});
    int later = 0;
    // Empties the list while it is being run through. The listeners after it are still called this
    // time, and the running one must stay valid until it returns.
    b->onClick.AddListener([b] { b->onClick.RemoveAllListeners(); });
    b->onClick.AddListener([&later] { ++later; });
    // A click that hides its own button (as a menu does) still finishes.
    b->onClick.AddListener([b] { b->gameObject()->SetActive(false); });
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(later, 1);
    // Zero also covers the click listener that MakeButton added.
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

// --- Slider -------------------------------------------------------------------------------------

namespace {
// A 1000-unit slider across the middle of the screen: x from 460 to 1460.
struct SliderScene : UiScene {
    Slider* slider = nullptr;
    std::vector<float> changes;
    // The base class is built first, so the canvas is there to place the slider on. Every reported
    // value is collected in changes.
    SliderScene() {
        RectTransform* rt = At("Slider", {960, 540}, {1000, 40});
        slider = rt->gameObject()->AddComponent<Slider>();
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    // Presses at the first x, moves through the rest and releases at the last. The list must not
    // be empty, since its last element is read. A single value gives a press and a release with no
    // move.
    void Drag(std::initializer_list<float> xs) {
        bool first = true;
        for (float x : xs) {
            if (first)
                events().PointerDown(0, {x, 540});
            else
                events().PointerMove(0, {x, 545});
            first = false;
        }
        events().PointerUp(0, {*(xs.end() - 1), 545});
    }
};
} // namespace

TEST(SliderControl, PointerPositionMapsToTheRange) {
    // The value is min + (x - 460) / 1000 * (max - min), held within the range and then rounded if
    // whole. For 2 to 12 at x 710 that is 2 + 0.25 * 10 = 4.5; for -5 to 5 at 1400 it is 4.4,
    // which rounds to 4.
    struct Case {
        float min, max;
        bool whole;
        float x;
        float value;
    };
    const Case cases[] = {
        {0, 1, false, 460, 0},   {0, 1, false, 960, 0.5f}, {0, 1, false, 1210, 0.75f},
        {0, 1, false, 1700, 1},  {0, 1, false, 100, 0},    {2, 12, false, 710, 4.5f},
        {0, 10, true, 890, 4},   {0, 10, true, 920, 5},    {-5, 5, true, 1400, 4},
        {1, 15, true, 1460, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SliderScene ui;
        // The maximum goes first: raising the minimum to 2 while the maximum is still 1 would turn
        // the range inside out.
        ui.slider->setMaxValue(c.max);
        ui.slider->setMinValue(c.min);
        ui.slider->setWholeNumbers(c.whole);
        // Starts on the slider and then moves, because some of the tested points lie beyond its
        // ends, where a press would miss it.
        ui.Drag({960, c.x});
        EXPECT_NEAR(ui.slider->value(), c.value, 1e-4f);
    }
}

TEST(SliderControl, ValueChangedFiresOncePerChange) {
    SliderScene ui;
    ui.slider->setMaxValue(10);
    ui.slider->setWholeNumbers(true);
    // 0.1 per unit of x: 3.1, 3.4 and 3.0 all round to 3; then 7; then beyond the end.
    ui.Drag({770, 800, 760, 1160, 1500, 1600});
    // x = 1500 already reaches the end at 10, so going on to 1600 reports nothing more.
    EXPECT_EQ(ui.changes, (std::vector<float>{3, 7, 10}));

    ui.changes.clear();
    ui.slider->setValue(10);             // unchanged
    ui.slider->SetValueWithoutNotify(2); // changed silently
    ui.slider->setValue(2.4f);           // rounds to the same value
    ui.slider->setValue(-3);             // clamped to the minimum
    ui.slider->setMaxValue(0);           // the range shrinks under the value: no change
    // The single entry comes from the clamp: the value was 2, set silently, and -3 became 0.
    EXPECT_EQ(ui.changes, (std::vector<float>{0}));
    EXPECT_EQ(ui.slider->value(), 0);
}

TEST(SliderControl, NotDraggedWhenNotInteractableAndKeepsItsFillInStep) {
    SliderScene ui;
    // Created without a size, so its rectangle comes entirely from the anchors the slider sets.
    RectTransform* fill = ui.At("Fill", {0, 0}, {0, 0}, ui.slider->transform());
    ui.slider->setFillRect(fill);
    ui.slider->setValue(0.25f);
    EXPECT_EQ(fill->anchorMax(), Vector2(0.25f, 1));
    // A quarter of the 1000 width is 250, counted from the slider's left edge at 460.
    ExpectRect(fill->ScreenRect(), {460, 520, 250, 40});

    ui.slider->setInteractable(false);
    // Would give 0.94 if the slider still reacted.
    ui.Drag({1400});
    EXPECT_EQ(ui.slider->value(), 0.25f);

    ui.slider->setInteractable(true);
    ui.slider->setDirection(Slider::Direction::RightToLeft);
    // Values now count from the right: x = 1210 is 0.75 of the way from the left, hence 0.25.
    ui.Drag({1210});
    EXPECT_NEAR(ui.slider->value(), 0.25f, 1e-5f);
    ui.Drag({710});
    EXPECT_NEAR(ui.slider->value(), 0.75f, 1e-5f);
    // The fill now grows from the right edge, so its left anchor is 1 - 0.75 = 0.25.
    EXPECT_NEAR(fill->anchorMin().x, 0.25f, 1e-5f);
}

TEST(TextLines, SplitAtLineBreaks) {
    // Stands alone without a GameObject, as splitting needs nothing but the text.
    Text t;
    // The closing line break starts one more, empty line, so two breaks give three entries.
    t.text = "Max Distance: 4.5KM\nMax Close Calls: 12\n";
    EXPECT_EQ(t.Lines(),
              (std::vector<std::string>{"Max Distance: 4.5KM", "Max Close Calls: 12", ""}));
}
