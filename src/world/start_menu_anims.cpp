/*
 * Moves the start menu's set frame by frame. Start lays the banner pieces out by the first one's
 * width; Update then runs the road, wheel, banner and paint steps, but only while a game manager
 * exists and reports STARTING. Road and wheels take their pace from the game speed, banner and
 * paint from settings of their own. PlaceMenuCar copies a car onto the set and stores the
 * references that the wheel and paint steps read; with an empty reference those steps leave the
 * scene as it is.
 */
#include "world/start_menu_anims.hpp"

#include "game_flow/game_manager.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "platform/ui.hpp"

#include <cmath>

namespace {
// Pieces that have gone this far left (screen x) join the end of the banner.
constexpr float kBannerWrapX = -1220;
// Each piece overlaps its predecessor by this much, so no gap shows between them.
constexpr float kBannerOverlap = 4;

// Recurses through the children, so the object and its whole subtree end up on the layer.
void SetLayer(GameObject* obj, int layer) {
    obj->setLayer(layer);
    for (Transform* child : obj->transform()->children())
        SetLayer(child->gameObject(), layer);
}

// Takes child 0 of the car as its body. The result is null for no car, a car without children or a
// body without a renderer. It asks for the shared material because PlaceMenuCar has already given
// the copy an instance of its own.
std::shared_ptr<Material> BodyMaterial(const GameObject* car) {
    if (!car || car->transform()->childCount() == 0) return nullptr;
    auto* renderer = car->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}
} // namespace

void StartMenuAnims::Start() {
    // The first piece supplies the width for the whole row, so without it nothing is laid out.
    if (m_PnlStencilBannerName.empty() || !m_PnlStencilBannerName[0]) return;
    const float width = m_PnlStencilBannerName[0]->rect().width;
    for (size_t k = 0; k < m_PnlStencilBannerName.size(); ++k) {
        RectTransform* piece = m_PnlStencilBannerName[k];
        if (!piece) continue;
        // With a width of 500 the pieces stand at 0, 500 and 1000, each at its own height. The
        // overlap comes in only when a piece wraps.
        piece->setAnchoredPosition(
            Vector2(width * static_cast<float>(k), piece->anchoredPosition().y));
    }
}

void StartMenuAnims::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->m_GameState != EnumGameState::STARTING) return;
    RoadAnim();
    TyreRotation();
    AnimateStencilBannerNAme();
    UpdateMenuCarColors();
}

void StartMenuAnims::RoadAnim() {
    const GameManager* game = GameManager::Instance();
    const float speed = game ? game->m_GameSpeed : 0.0f;
    auto* renderer = m_RoadObject ? m_RoadObject->GetComponent<MeshRenderer>() : nullptr;
    // The texture gets the offset reached in the previous frame; the step added below shows in the
    // next one.
    if (std::shared_ptr<Material> material = renderer ? renderer->material() : nullptr)
        material->SetTextureOffset("_MainTex", Vector2(offset, 0));
    // One repeat looks the same as the next: staying within one keeps the float precise.
    offset += Time::deltaTime() * speed / scaleFactor;
    // An offset of 1.2 becomes 0.2, and -0.2 becomes 0.8, so driving backwards stays within one
    // repeat too.
    offset -= std::floor(offset);
}

void StartMenuAnims::TyreRotation() {
    GameObject* tyres = m_TyresParent.get();
    if (!tyres) return;
    const GameManager* game = GameManager::Instance();
    const float degrees = game ? game->m_GameSpeed : 0.0f;
    const auto& wheels = tyres->transform()->children();
    // The second and fourth wheels are turned to face out, so they spin the other way round.
    for (size_t k = 0; k < wheels.size(); ++k)
        wheels[k]->Rotate(Vector3(k == 1 || k == 3 ? -degrees : degrees, 0, 0), Space::Self);
}

void StartMenuAnims::AnimateStencilBannerNAme() {
    const size_t count = m_PnlStencilBannerName.size();
    for (size_t k = 0; k < count; ++k) {
        RectTransform* piece = m_PnlStencilBannerName[k];
        if (!piece) continue;
        Vector2 at = piece->anchoredPosition();
        at.x -= Time::deltaTime() * m_StencilBannerspd;
        piece->setAnchoredPosition(at);
        if (piece->position().x > kBannerWrapX) continue;
        // Piece 0 follows the last piece, which has not had this frame's step yet. The gap that
        // this step would open is taken up by the overlap as long as the step is under 4 units.
        const RectTransform* before = m_PnlStencilBannerName[k == 0 ? count - 1 : k - 1];
        if (!before) continue;
        at.x = before->anchoredPosition().x + before->rect().width - kBannerOverlap;
        piece->setAnchoredPosition(at);
    }
}

void StartMenuAnims::UpdateMenuCarColors() {
    // The timer stands still above the pause during a sweep, so the code below runs on until the
    // end of the sweep sets it back to 0.
    if (timerToUpdateColor <= TimeAfterColorChange) {
        timerToUpdateColor += Time::deltaTime();
        return;
    }
    std::shared_ptr<Material> body = BodyMaterial(m_CarObject.get());
    if (!body) return;
    // The flag lets the colour be drawn once per sweep. Separate statements fix the order of the
    // three draws, which C++ leaves open for function arguments.
    if (!changingColor) {
        changingColor = true;
        const float red = Random::value();
        const float green = Random::value() * 0.5f;
        const float blue = Random::value() / 3.0f;
        body->SetColor("_NewColor", Color(red, green, blue, 1));
    }
    const float t = Mathf::Clamp01(Time::deltaTime() * m_MenuCarClrChnageSpeed);
    // Covers the fraction t of the way left: from 5.6 towards 2.4 with t = 0.1 the strip moves to
    // 5.28. The clamp keeps a long frame from overshooting. Since the steps shrink, the sweep
    // counts as over within 0.1 of its end.
    m_MenuCarClrChangeCurrVal += (m_MenuCarClrChangeMinVal - m_MenuCarClrChangeCurrVal) * t;
    const float half = m_MenuCarClrChangeStripWidth / 2;
    body->SetFloat("_StripPointZMin", m_MenuCarClrChangeCurrVal - half);
    body->SetFloat("_StripPointZMax", m_MenuCarClrChangeCurrVal + half);
    if (m_MenuCarClrChangeCurrVal - m_MenuCarClrChangeMinVal <= 0.1f) {
        changingColor = false;
        timerToUpdateColor = 0;
        m_MenuCarClrChangeCurrVal = m_MenuCarClrChangeMaxVal;
        body->SetFloat("_StripPointZMin", m_MenuCarClrChangeMaxVal);
        body->SetFloat("_StripPointZMax", m_MenuCarClrChangeMaxVal);
        body->SetColor("_Color", body->GetColor("_NewColor"));
    }
}

GameObject* StartMenuAnims::PlaceMenuCar(const GameObject* carFull, Transform* set) {
    if (!carFull) return nullptr;
    Scene* scene = gameObject()->scene();
    // A car that is both the menu car and the source is spared, because it is still to be copied.
    if (GameObject* old = m_CarObject.get(); old && old != carFull) scene->Destroy(old);
    GameObject* car = scene->Instantiate(carFull, set);
    car->transform()->setLocalPosition(Vector3(0, 0, 0));
    car->SetActive(true);
    SetLayer(car, kMenuCarLayer);
    m_CarObject = car;
    // The sweep repaints the menu car alone: the garage and the drive keep the bought colour
    // on the body paint the copy was made with.
    if (car->transform()->childCount() > 0)
        if (auto* body = car->transform()->GetChild(0)->gameObject()->GetComponent<MeshRenderer>())
            body->material();

    Transform* tyres = car->transform()->childCount() > 1 ? car->transform()->GetChild(1) : nullptr;
    m_TyresParent = tyres ? tyres->gameObject() : nullptr;
    if (tyres) {
        // A half turn about y reverses a wheel's own x axis. These are the same two indices that
        // TyreRotation spins the other way, so change both places together.
        const auto& wheels = tyres->children();
        if (wheels.size() > 0) wheels[0]->setLocalEulerAngles(Vector3(0, 0, 0));
        if (wheels.size() > 1) wheels[1]->setLocalEulerAngles(Vector3(0, 180, 0));
        if (wheels.size() > 3) wheels[3]->setLocalEulerAngles(Vector3(0, 180, 0));
    }
    // The head lights are the chassis's; the menu shows them lit.
    Transform* chassis = car->transform()->GetChild(0);
    Transform* lights = chassis ? chassis->Find("HeadLights") : nullptr;
    m_HeadLights = lights ? lights->gameObject() : nullptr;
    if (GameObject* shown = m_HeadLights.get()) shown->SetActive(true);
    return car;
}
