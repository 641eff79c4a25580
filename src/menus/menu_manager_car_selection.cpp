// The garage's car selection: stepping through the cars on the stage, the strip of car buttons
// with their photographs (taken at start-up, one car per step, and afresh for the highlighted
// car), the buy button and the strip's scrolling.
#include "menus/garage_widgets.hpp"
#include "menus/menu_manager.hpp"

#include "game_flow/global_info.hpp"
#include "platform/format.hpp"
#include "platform/input.hpp"
#include "platform/render.hpp"
#include "platform/scheduler.hpp"
#include "platform/time.hpp"
#include "platform/ui/rect_transform.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/sounds_manager.hpp"

#include <algorithm>
#include <cctype>
#include <string>

using namespace GarageWidgets;

namespace {
// Where the strip stands for car i: one button pitch (211 canvas units under the strip's
// 1.77 scale) per car.
constexpr float kCarButtonPitch = 211.0f;
constexpr float kStripScale = 1.77f;
constexpr float kScrollClose = 30.0f;
constexpr float kScrollRate = 10.0f;
constexpr float kHighlightWait = 0.01f;
// The highlighted car's photograph is taken against this grey.
constexpr Color kSelectedCarBackground{190 / 255.0f, 190 / 255.0f, 190 / 255.0f, 1};
// The car's status line: green once it is the player's, gold while it has a price.
constexpr Color kOwnedColor{0.45f, 0.92f, 0.50f, 1};
constexpr Color kPriceColor{1.0f, 0.82f, 0.26f, 1};

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The buttons act for one finger (or the mouse, keys and pads, which have none): two fingers
// on the screen are a pinch or an accident, not a choice.
bool OneFingerAtMost() {
    return Input::fingersDown() <= 1;
}

void PlayButtonSound() {
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::BUTTON, sounds->m_SoundSource);
}

// The highlighted button gets its stored picture back, whichever car the stage shows now.
void GiveBackStoredCarPicture(MenuManager& menu) {
    if (!menu.tmpSelectedCarTexture) return;
    if (RawImage* picture = Picture(Child(menu.m_CarsButtonsParent, menu.m_HighlightedCarButton)))
        picture->texture = menu.tmpSelectedCarTexture;
    // The fresh photograph it replaces is released with its last holder.
    menu.tmpSelectedCarTexture.reset();
    menu.m_HighlightedCarButton = -1;
}

Routine HighlightCarButton(MenuManager* menu, int carInd) {
    co_await WaitForSeconds(kHighlightWait);
    // A car shown by a press is drawn at the end of the frame the wait runs out in when the
    // press came before that frame's clock moved: one more frame, so the photograph is of the
    // car just shown and not of the one before it.
    co_await NextFrame();
    // Stepped on again before the wait ran out: the stage shows another car now, whose own
    // highlight follows.
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar || cars->m_selectedCar->m_CarID != carInd) co_return;
    RawImage* picture = Picture(Child(menu->m_CarsButtonsParent, carInd));
    if (!picture) co_return;
    // A highlight of the same car still pending from an earlier press would otherwise store
    // this fresh photograph as the button's own picture.
    GiveBackStoredCarPicture(*menu);
    menu->tmpSelectedCarTexture = picture->texture;
    menu->m_HighlightedCarButton = carInd;
    menu->copyRTtextureOnButton(carInd);
}
} // namespace

void MenuManager::SetCarsIds() {
    CarManager* cars = CarManager::Instance();
    if (!cars) return;
    for (size_t i = 0; i < cars->m_CarsList.size(); ++i) {
        if (!cars->m_CarsList[i]) continue;
        cars->m_CarsList[i]->m_CarID = static_cast<int>(i);
        cars->SetTyresRotation(static_cast<int>(i), 30);
    }
}

void MenuManager::CarDisplayForSelection(EnumCarDisplay carDisplay, int Id) {
    CarManager* cars = CarManager::Instance();
    if (!cars) return;
    auto& list = cars->m_CarsList;
    const int count = static_cast<int>(list.size());

    if (cars->m_selectedCar && cars->m_selectedCar->m_CarFull) {
        cars->m_selectedCar->m_CarFull->SetActive(false);
        if (!Starting) GiveBackStoredCarPicture(*this);
    }
    setShaderGamePlay();

    const int current = cars->m_selectedCar ? cars->m_selectedCar->m_CarID : 0;
    switch (carDisplay) {
    case EnumCarDisplay::Default:
        if (count > 0) cars->m_selectedCar = list.front();
        break;
    case EnumCarDisplay::Next:
        if (count > 0) cars->m_selectedCar = list[static_cast<size_t>((current + 1) % count)];
        break;
    case EnumCarDisplay::Prev:
        if (count > 0)
            cars->m_selectedCar = list[static_cast<size_t>((current - 1 + count) % count)];
        break;
    case EnumCarDisplay::ID:
        if (Id >= 0 && Id < count) cars->m_selectedCar = list[static_cast<size_t>(Id)];
        break;
    }
    if (!cars->m_selectedCar) return;
    Car& car = *cars->m_selectedCar;

    SetCarLockUnlockStatus();
    if (car.m_CarFull) car.m_CarFull->SetActive(true);
    SetShaderGarage();
    if (car.m_BodyColor) m_ResetColor = car.m_BodyColor->GetColor("_Color");
    if (!Starting) BtnTextureChangeOnCarSelection(car.m_CarID);
    OnButtonTyreSelect(car.m_selectedTyreInd);
    PopulateCarSpecs();
}

void MenuManager::OnBtnCarSelectionNextCar() {
    if (!OneFingerAtMost()) return;
    CarDisplayForSelection(EnumCarDisplay::Next, -1);
    m_nextPrevBtnClicked = true;
    PlayButtonSound();
}

void MenuManager::OnBtnCarSelectionPrevCar() {
    if (!OneFingerAtMost()) return;
    CarDisplayForSelection(EnumCarDisplay::Prev, -1);
    m_nextPrevBtnClicked = true;
    PlayButtonSound();
}

void MenuManager::OnButtonCarSelect(int ind) {
    if (!OneFingerAtMost()) return;
    CarDisplayForSelection(EnumCarDisplay::ID, ind);
    PlayButtonSound();
}

void MenuManager::SetCarLockUnlockStatus() {
    CarManager* cars = CarManager::Instance();
    if (!cars || !cars->m_selectedCar) return;
    const Car& car = *cars->m_selectedCar;
    if (m_TxtCarName && car.m_CarFull) m_TxtCarName->text = Upper(car.m_CarFull->name());
    if (m_TxtCarStatus) {
        m_TxtCarStatus->text =
            car.m_CarLocked ? "PRICE " + Format::Int(car.m_CarPrice) + "$" : std::string("OWNED");
        m_TxtCarStatus->color = car.m_CarLocked ? kPriceColor : kOwnedColor;
    }
    if (car.m_CarLocked) {
        SetShown(m_SelectedCarOptions, false);
        SetShown(m_BtnCarBuy, true);
        SetInteractable(m_BtnCarBuy, true);
        SetText(Child(m_BtnCarBuy, 0), std::to_string(car.m_CarPrice) + "$");
    } else {
        SetShown(m_SelectedCarOptions, true);
        SetShown(m_BtnCarBuy, false);
        SetShown(Child(Child(m_CarsButtonsParent, car.m_CarID), 0), false);
        SetWalletCashText();
    }
}

void MenuManager::OnBtnBuyCarClick() {
    // The purchase step refuses or charges, and shows the car owned.
    if (CarManager* cars = CarManager::Instance()) cars->onBtnBuyCar();
}

void MenuManager::ApplyAllTexturesOfCarBtnsFromRT() {
    if (Starting) {
        timer += Time::deltaTime();
        if (timer > DelayTime) {
            ApplyRawTextureOnButtonsFromRt();
            timer = 0;
        }
    }
    if (StartingTyres) {
        timertyres += Time::deltaTime();
        if (timertyres > DelayTime) {
            PopulateTyresRawTextureOnButtonsFromRt();
            timertyres = 0;
        }
    }
}

void MenuManager::ApplyRawTextureOnButtonsFromRt() {
    CarManager* cars = CarManager::Instance();
    if (!cars) return;
    if (CurrBtn < ChildCount(m_CarsButtonsParent)) {
        if (CurrBtn < static_cast<int>(cars->m_CarsList.size()) &&
            !cars->m_CarsList[static_cast<size_t>(CurrBtn)]->m_CarLocked)
            SetShown(Child(Child(m_CarsButtonsParent, CurrBtn), 0), false);
        copyRTtextureOnButton(CurrBtn);
        ++CurrBtn;
        // Shown now, drawn by the camera before the next step photographs it.
        CarDisplayForSelection(EnumCarDisplay::ID, CurrBtn);
        return;
    }
    CurrBtn = 0;
    CarDisplayForSelection(EnumCarDisplay::ID, GlobalInfo::g_LastSelectedCar);
    if (cars->m_selectedCar && cars->m_selectedCar->m_BodyColor)
        m_ResetColor = cars->m_selectedCar->m_BodyColor->GetColor("_Color");
    Starting = false;
    if (CamerasManager* cameras = CamerasManager::Instance())
        if (cameras->m_CarSelectionCamera)
            cameras->m_CarSelectionCamera->backgroundColor = kSelectedCarBackground;
    BtnTextureChangeOnCarSelection(GlobalInfo::g_LastSelectedCar);
    SetMainMenuCarAcheivemntText();
    m_nextPrevBtnClicked = true;
}

void MenuManager::copyRTtextureOnButton(int nCurrBtn) {
    if (RawImage* picture = Picture(Child(m_CarsButtonsParent, nCurrBtn)))
        picture->texture = toTexture2D(m_RTBtnCar);
}

std::shared_ptr<Texture2D> MenuManager::toTexture2D(const std::shared_ptr<RenderTexture>& rTex) {
    if (!rTex) return nullptr;
    auto tex =
        std::make_shared<Texture2D>(rTex->width(), rTex->height(), TextureFormat::RGB24, false);
    const std::shared_ptr<RenderTexture> before = RenderTexture::active();
    RenderTexture::setActive(rTex);
    tex->ReadPixels(
        Rect(0, 0, static_cast<float>(rTex->width()), static_cast<float>(rTex->height())), 0, 0);
    tex->Apply();
    RenderTexture::setActive(before);
    return tex;
}

void MenuManager::BtnTextureChangeOnCarSelection(int CarInd) {
    StartCoroutine(HighlightCarButton(this, CarInd));
}

void MenuManager::OnButtonNextgPrevCarSelScrollPostion() {
    if (!m_nextPrevBtnClicked || !m_CarsButtonsParent) return;
    CarManager* cars = CarManager::Instance();
    auto* strip = m_CarsButtonsParent->GetComponent<RectTransform>();
    if (!cars || !cars->m_selectedCar || !strip) return;
    const float targetX =
        minScrollValue +
        (static_cast<float>(cars->m_selectedCar->m_CarID) * -kCarButtonPitch) / kStripScale;
    const Vector2 at = strip->anchoredPosition();
    if (std::abs(at.x - targetX) < kScrollClose) {
        m_nextPrevBtnClicked = false;
        return;
    }
    const float f = std::clamp(Time::deltaTime() * kScrollRate, 0.0f, 1.0f);
    strip->setAnchoredPosition(Vector2(at.x + (targetX - at.x) * f, at.y));
}
