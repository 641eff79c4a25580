/*
 * Tracks the canvases that exist and turns a scene's root canvases into a back-to-front list of
 * graphics. Constructors add to one shared list and the destructor takes the canvas out.
 * RootCanvases filters and sorts that list, laying out again those whose screen size has changed,
 * and GraphicsInDrawOrder then walks each canvas's tree.
 */
#include "platform/ui/canvas.hpp"

#include "platform/render/screen.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

#include <algorithm>

namespace {
// Every canvas in existence, in the order they were made: finding a scene's canvases must not
// mean looking through every object of the scene on each pointer event.
std::vector<Canvas*>& AllCanvases() {
    static std::vector<Canvas*> all;
    return all;
}

void CollectGraphics(RectTransform* rt, std::vector<Graphic*>& out) {
    GameObject* obj = rt->gameObject();
    // Checking the object's own flag is enough: RootCanvases vouches for the root's ancestors, and
    // an inactive object ends the walk here.
    if (!obj->activeSelf()) return;
    for (Graphic* g : obj->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* child : rt->children())
        if (child->isRect()) CollectGraphics(static_cast<RectTransform*>(child), out);
}
} // namespace

Canvas::Canvas() {
    AllCanvases().push_back(this);
}

// The layout size is not copied, so the copy starts at (-1, -1) and the next RefreshIfNeeded lays
// it out.
Canvas::Canvas(const Canvas& o) : ComponentOf(o), sortingOrder(o.sortingOrder) {
    AllCanvases().push_back(this);
}

Canvas::~Canvas() {
    auto& all = AllCanvases();
    // Erasing keeps the others in creation order, which settles ties in RootCanvases.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vector2 Canvas::ScreenSize() {
    // At least one pixel each way, so scaleFactor is never zero and can be divided by.
    return {static_cast<float>(std::max(1, Screen::width())),
            static_cast<float>(std::max(1, Screen::height()))};
}

float Canvas::scaleFactor() const {
    return ScreenSize().y / kReferenceHeight;
}

Vector2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

RectTransform* Canvas::rectTransform() const {
    Transform* t = transform();
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}

bool Canvas::isRootCanvas() const {
    if (!transform()) return false;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject() && t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    Vector2 screen = ScreenSize();
    m_laidOutFor = screen;
    float k = scaleFactor();
    // On a 1280x720 screen k is 2/3: the size is 1920x1080 units, centred at (640, 360).
    rt->PlaceAsRoot(screen / k, screen * 0.5f, k);
}

void Canvas::RefreshIfNeeded() {
    // A nested canvas keeps (-1, -1), so it is laid out at the first check after it becomes a
    // root.
    if (m_laidOutFor != ScreenSize()) Refresh();
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : AllCanvases()) {
        GameObject* obj = c->gameObject();
        if (!obj || obj->scene() != &scene || c->m_destroyed || !c->enabled()) continue;
        if (!obj->activeInHierarchy() || !c->rectTransform() || !c->isRootCanvas()) continue;
        c->RefreshIfNeeded();
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder(const Scene& scene) {
    std::vector<Graphic*> out;
    for (Canvas* c : RootCanvases(scene)) {
        c->rectTransform()->LayoutTree();
        CollectGraphics(c->rectTransform(), out);
    }
    return out;
}

GameObject* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    // The RectTransform must be there first, since Refresh does nothing without one.
    GameObject* obj = CreateUIObject(scene, name, nullptr);
    Canvas* canvas = obj->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->Refresh();
    return obj;
}
