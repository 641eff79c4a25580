#include "menus/menu_focus.hpp"

#include "menus/menu_manager.hpp"
#include "platform/input.hpp"
#include "platform/sdk/game_services_board.hpp"
#include "platform/sdk/house_ad_board.hpp"
#include "platform/ui.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr Color kFrameColor{1.0f, 0.84f, 0.25f, 1.0f};
constexpr float kFrameWidth = 8; // canvas units
constexpr float kFramePad = 10;  // canvas units outside the control

Vector2 Centre(const Selectable* s) {
    return s->rectTransform()->ScreenRect().center();
}

bool AnyPointerPress() {
    // The mouse counts only on the frame its button goes down, a finger on every frame it touches
    // the screen.
    return Input::GetMouseButtonDown(0) || Input::touchCount() > 0;
}
} // namespace

std::vector<Selectable*> MenuFocus::Reachable() const {
    std::vector<Selectable*> out;
    Scene* scene = gameObject()->scene();
    if (!scene) return out;
    EventSystem& events = scene->Service<EventSystem>();
    const Vector2 screen = Canvas::ScreenSize();
    for (const auto& obj : scene->objects()) {
        if (!obj->activeInHierarchy()) continue;
        auto* control = obj->GetComponent<Selectable>();
        if (!control || !control->IsInteractable()) continue;
        const Vector2 c = Centre(control);
        // The centre alone decides: a control partly off the screen stays in while its middle is
        // on it.
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) continue;
        // Topmost only: a control under a panel cannot be pressed, so it cannot be focused.
        if (events.Raycast(c) == control) out.push_back(control);
    }
    return out;
}

// A full-screen advert keeps the keys from the menu beneath it, and Esc is its close button;
// on the sign-in panel and the leaderboard Esc says no and closes. On the sign-in panel Enter
// signs in with the name typed, unless the frame is on one of its controls.
bool MenuFocus::ServicesTakeTheKeys() const {
    const bool esc = Input::GetKeyDown(KeyCode::Escape);
    if (HouseAdBoard::Get().fullScreen) {
        if (esc) HouseAdBoard::Get().PressClose();
        return true;
    }
    GameServicesBoard& services = GameServicesBoard::Get();
    if (services.nameWanted() && Input::GetKeyDown(KeyCode::Return) && !focused()) return true;
    if (!esc) return false;
    if (services.nameWanted()) {
        services.AnswerName(std::nullopt);
        return true;
    }
    if (services.leaderboardShown) {
        services.CloseLeaderboard();
        return true;
    }
    return false;
}

void MenuFocus::Focus(Selectable* control) {
    m_focused = control;
    ShowFrame(control);
}

Selectable* MenuFocus::focused() const {
    return m_visible ? m_focused.get() : nullptr;
}

void MenuFocus::Update() {
    MenuManager* menu = MenuManager::Instance();
    if (!menu) return;
    if (ServicesTakeTheKeys()) {
        HideFrame();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        HideFrame();
        // Esc is each screen's Back; the exit question has none, and Esc answers it no.
        if (menu->m_SelectedMenu == EnumMenus::EXIT)
            menu->BtnExitNo();
        else
            menu->OnBtnBackClick();
        return;
    }
    // The car's keys while driving; the loading screen has nothing to press, unless the
    // sign-in panel stands over it.
    const bool loading = menu->m_SelectedMenu == EnumMenus::Loading;
    if (menu->m_SelectedMenu == EnumMenus::Playing ||
        (loading && !GameServicesBoard::Get().nameWanted())) {
        HideFrame();
        return;
    }
    if (AnyPointerPress()) {
        HideFrame();
        return;
    }

    const bool up = Input::GetKeyDown(KeyCode::UpArrow),
               down = Input::GetKeyDown(KeyCode::DownArrow);
    const bool left = Input::GetKeyDown(KeyCode::LeftArrow);
    const bool right = Input::GetKeyDown(KeyCode::RightArrow);
    const bool enter = Input::GetKeyDown(KeyCode::Return);
    const bool key = up || down || left || right || enter;
    // Finding what can be reached asks the interface what lies on top at every control: with
    // no key and no frame shown there is nothing to ask it for.
    if (!key && !m_visible) return;

    const std::vector<Selectable*> reachable = Reachable();
    Selectable* current = m_focused.get();
    const bool stillThere =
        current && std::find(reachable.begin(), reachable.end(), current) != reachable.end();
    if (!key) {
        if (m_visible && stillThere)
            ShowFrame(current); // follows a control that moves
        else if (m_visible)
            HideFrame();
        return;
    }

    // The first key only shows where the focus is: the biggest control, the screen's lead.
    if (!m_visible || !stillThere) {
        Selectable* best = nullptr;
        float bestArea = -1;
        for (Selectable* s : reachable) {
            const Rect r = s->rectTransform()->ScreenRect();
            if (r.width * r.height > bestArea) {
                bestArea = r.width * r.height;
                best = s;
            }
        }
        m_focused = best;
        if (best) ShowFrame(best);
        return;
    }

    if (enter) {
        if (auto* button = dynamic_cast<Button*>(current)) button->Click();
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(current); slider && (left || right)) {
        Nudge(slider, right ? 1.0f : -1.0f);
        return;
    }
    Move(up ? Vector2(0, 1) : down ? Vector2(0, -1) : left ? Vector2(-1, 0) : Vector2(1, 0));
}

void MenuFocus::Move(Vector2 direction) {
    Selectable* current = m_focused.get();
    if (!current) return;
    const Vector2 from = Centre(current);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : Reachable()) {
        if (s == current) continue;
        const Vector2 d = Centre(s) - from;
        const float along = glm::dot(d, direction);
        // Leaves out controls behind the current one or level with it.
        if (along <= 1.0f) continue;
        // Straight ahead beats a shorter step off to the side.
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // A control 100 ahead and 60 to the side scores 100 + 120 = 220 and loses to one 200
        // straight ahead, which scores 200.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) m_focused = best;
    ShowFrame(m_focused.get());
}

void MenuFocus::Nudge(Selectable* control, float direction) {
    // The cast is unchecked: the caller must pass a Slider, as Update does after its dynamic_cast.
    auto* slider = static_cast<Slider*>(control);
    const float range = slider->maxValue() - slider->minValue();
    // A slider from 0 to 1 moves by 0.05 a press, twenty presses for the whole range. The range is
    // not checked here but left to setValue.
    const float step = slider->wholeNumbers() ? 1.0f : range / 20.0f;
    slider->setValue(slider->value() + direction * step);
}

void MenuFocus::EnsureFrame() {
    if (m_frame) return;
    MenuManager* menu = MenuManager::Instance();
    Scene* scene = gameObject()->scene();
    if (!menu || !menu->m_Canvas || !scene) return;
    GameObject* frame = CreateUIObject(*scene, "FocusFrame", menu->m_Canvas->transform());
    auto* rect = static_cast<RectTransform*>(frame->transform());
    // With anchors and pivot in the bottom-left corner, the anchored position is the frame's own
    // bottom-left corner, which is how ShowFrame computes it.
    rect->setAnchorMin({0, 0});
    rect->setAnchorMax({0, 0});
    rect->setPivot({0, 0});
    // Four bars along the edges keep the line the same width on any shape of control.
    const Vector2 mins[] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}};
    const Vector2 maxs[] = {{1, 0}, {1, 1}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        GameObject* bar = CreateUIObject(*scene, "Edge", frame->transform());
        auto* r = static_cast<RectTransform*>(bar->transform());
        r->setAnchorMin(mins[i]);
        r->setAnchorMax(maxs[i]);
        r->setPivot({0.5f, 0.5f});
        r->setAnchoredPosition({0, 0});
        r->setSizeDelta(Vector2(kFrameWidth)); // the thickness, and the corners covered
        auto* image = bar->AddComponent<Image>();
        image->color = kFrameColor;
        image->cornerRadius = kFrameWidth * 0.5f;
        // Keeps a bar from catching a press, or the raycast in Reachable, that is meant for a
        // control it happens to cover.
        image->raycastTarget = false;
    }
    frame->SetActive(false);
    m_frame = frame;
}

void MenuFocus::ShowFrame(Selectable* target) {
    if (!target) return HideFrame();
    EnsureFrame();
    GameObject* frame = m_frame.get();
    MenuManager* menu = MenuManager::Instance();
    Canvas* canvas = menu && menu->m_Canvas ? menu->m_Canvas->GetComponent<Canvas>() : nullptr;
    if (!frame || !canvas) return;
    const float scale = canvas->scaleFactor();
    const Rect r = target->rectTransform()->ScreenRect();
    auto* rect = static_cast<RectTransform*>(frame->transform());
    // ScreenRect is in pixels and the frame in canvas units. At scale 2 a control at x 300 and 200
    // wide gets a frame at 150 - 10 = 140 that is 100 + 20 = 120 wide.
    rect->setAnchoredPosition(Vector2(r.x, r.y) / scale - Vector2(kFramePad));
    rect->setSizeDelta(Vector2(r.width, r.height) / scale + Vector2(2 * kFramePad));
    // Later siblings are drawn on top, so this keeps the frame above the canvas's other children.
    frame->transform()->SetAsLastSibling();
    frame->SetActive(true);
    m_visible = true;
}

void MenuFocus::HideFrame() {
    m_visible = false;
    if (GameObject* frame = m_frame.get()) frame->SetActive(false);
}
