// The garage's customisation screen: the car on the garage set, the tabs down the left, the
// open tab's card on the right and the buy or drive button in the bottom right corner.
//
// Child positions the controller relies on: the screen's second child is the tab bar and
// options (paint, tyres, upgrades tabs first, each with its "selected" marker as first child);
// each specs row holds its value text, the cap bar and the value bar; each upgrade button its
// label and its "can still buy" badge; each tyre button its lock icon first; the tyre buy
// button its price text first.
#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "presentation/color_picker.hpp"
#include "scene/assets/garage_models.hpp"
#include "scene/garage_builder.hpp"
#include "scene/screens/screen_builders.hpp"
#include "scene/screens/screen_kit.hpp"

#include <string>

using namespace Kit;

namespace {

// The tab column down the left edge.
constexpr float kTabW = 350, kTabH = 130, kTabPitch = 150;
constexpr float kTabTop = 255;
// The open tab's card on the right, beside the car and clear of the wallet above and the
// buy or drive button below.
constexpr float kCardW = 740, kCardH = 560, kCardY = 40;
// The specs card stays up most of the time, so it keeps narrower, leaving more of the car.
constexpr float kSpecsW = 640;
constexpr float kPad = 28;
// The specs rows and the upgrade button beside each.
constexpr float kRowW = 360, kRowH = 120, kRowPitch = 148, kRowTop = 96;
constexpr float kUpgradeW = 210, kUpgradeH = 120;
// Bar ranges: every car's cap fits.
constexpr float kSpeedBarKmh = 280, kRatingBar = 60;
// The tyre grid.
constexpr int kTyreColumns = 4;
constexpr float kTyreSize = 156, kTyreGap = 20;
// The palette and its quick colours (keys and pads reach these; a finger also drags over the
// palette itself).
constexpr float kPaletteW = kCardW - 2 * kPad, kPaletteH = 290;
constexpr float kSwatch = 120;
constexpr struct {
    float u, v;
} kSwatches[] = {{0.5f, 0.5f}, {0.66f, 0.5f}, {0.8f, 0.5f}, {0.17f, 0.5f}, {0.5f, 0.08f}};
// The bottom right corner: drive, and the buy buttons in its place.
constexpr float kActionW = 480, kActionH = 160;
const Vector2 kActionAt{-kEdge - kActionW / 2, kEdge + kActionH / 2};

const Vector2 kCardAt{-kEdge - kCardW / 2, kCardY};

// The garage's select button belongs to the car-selection screen, hidden here; this drive
// button stands in for it, showing whenever the controller shows that one. Late in the frame,
// so the tyre highlight routine's last word counts.
class ShownWith : public ComponentOf<ShownWith> {
public:
    ObjectRef<GameObject> target;
    void LateUpdate() override {
        MenuManager* menu = MenuManager::Instance();
        GameObject* t = target.get();
        if (!menu || !t || menu->m_BtnCarSelect == t) return;
        t->SetActive(menu->m_BtnCarSelect && menu->m_BtnCarSelect->activeSelf());
    }
};

// A display bar: a track and a fill that follows the value; takes no presses or focus.
Slider* Bar(ScreenKit& kit, Transform* parent, const char* name, Vector2 position, float range,
            Color fillColor, bool track) {
    constexpr float kBarH = 26;
    GameObject* obj = CreateUIObject(kit.scene, name, parent);
    ScreenKit::Place(obj, kBottomLeft, position, {kRowW, kBarH});
    if (track)
        kit.Picture("Track", obj->transform(), kCentre, {0, 0}, {kRowW, kBarH}, nullptr,
                    Color(0, 0, 0, 0.45f), kBarH / 2);
    GameObject* area = CreateUIObject(kit.scene, "FillArea", obj->transform());
    ScreenKit::Fill(area);
    Image* fill =
        kit.Picture("Fill", area->transform(), kCentre, {0, 0}, {0, 0}, nullptr, fillColor, 13);
    auto* bar = obj->AddComponent<Slider>();
    bar->setMaxValue(range);
    bar->setFillRect(fill->rectTransform());
    bar->setInteractable(false);
    return bar;
}

// A specs row: value text, cap bar, value bar (in that order), then its name.
GameObject* SpecsRow(ScreenKit& kit, Transform* card, const char* name, const char* title,
                     int index, float range) {
    GameObject* row = CreateUIObject(kit.scene, name, card);
    ScreenKit::Place(row, kTopLeft, {kPad + kRowW / 2, -(kRowTop + kRowPitch * index + kRowH / 2)},
                     {kRowW, kRowH});
    kit.Label("Value", row->transform(), "", kBodySize, kTopRight, {-90, -36}, {180, 72},
              TextAnchor::MiddleRight, kGold);
    Bar(kit, row->transform(), "Cap", {kRowW / 2, 22}, range, Color(1, 1, 1, 0.28f), true);
    Bar(kit, row->transform(), "Current", {kRowW / 2, 22}, range, kPrimary, false);
    kit.Label("Name", row->transform(), title, kSmallSize, kTopLeft, {90, -36}, {180, 72},
              TextAnchor::MiddleLeft, kTextDim);
    return row;
}

// Beside its specs row: the label first, then the badge that shows while it can be bought.
void UpgradeButton(ScreenKit& kit, Transform* panel, const char* name, int index,
                   void (MenuManager::*buy)()) {
    const float rowY = kCardY + kCardH / 2 - (kRowTop + kRowPitch * index + kRowH / 2);
    Button* b = kit.MakeButton(name, panel, kRightMiddle, {-kEdge - kPad - kUpgradeW / 2, rowY},
                               {kUpgradeW, kUpgradeH}, kNeutral);
    kit.Caption(b->gameObject(), "", kSmallSize);
    Image* badge = kit.Picture("Badge", b->transform(), kTopRight, {-6, -6}, {48, 48},
                               kit.ui.roundButton, kGo);
    kit.Label("Plus", badge->transform(), "+", kBodySize, kCentre, {0, 2}, {48, 48});
    ScreenKit::OnClick(b, buy);
}

// A tab: its "selected" marker first (the warm fill over the button), then its caption.
void Tab(ScreenKit& kit, Transform* bar, const char* name, const char* caption, int index,
         void (MenuManager::*open)()) {
    Button* b =
        kit.MakeButton(name, bar, kLeftMiddle, {kEdge + kTabW / 2, kTabTop - kTabPitch * index},
                       {kTabW, kTabH}, kNeutral);
    const float radius = kTabH * 0.22f;
    kit.Picture("Selected", b->transform(), kCentre, {0, 0}, {kTabW, kTabH}, kit.icons.shade,
                kPrimary, radius)
        ->gameObject()
        ->SetActive(false);
    kit.Caption(b->gameObject(), caption, kButtonSize - 4);
    ScreenKit::OnClick(b, open);
}

GameObject* SpecsCard(ScreenKit& kit, Transform* screen, MenuManager& menu) {
    Image* card = kit.Card("PnlCarSpecs", screen, kRightMiddle, {-kEdge - kSpecsW / 2, kCardY},
                           {kSpecsW, kCardH});
    menu.m_LblSpeed = SpecsRow(kit, card->transform(), "LblSpeed", "SPEED", 0, kSpeedBarKmh);
    menu.m_LblHandling = SpecsRow(kit, card->transform(), "LblHandling", "HANDLING", 1, kRatingBar);
    menu.m_lblBreak = SpecsRow(kit, card->transform(), "LblBreak", "BRAKES", 2, kRatingBar);
    kit.Label("Title", card->transform(), "PERFORMANCE", kBodySize, kTopLeft, {kPad + 250, -52},
              {500, 70}, TextAnchor::MiddleLeft);
    return card->gameObject();
}

GameObject* PaintCard(ScreenKit& kit, Transform* screen, MenuManager& menu) {
    Image* card = kit.Card("PnlPaint", screen, kRightMiddle, kCardAt, {kCardW, kCardH});
    Transform* t = card->transform();
    kit.Label("Title", t, "PICK A COLOUR", kBodySize, kTopLeft, {kPad + 250, -52}, {500, 70},
              TextAnchor::MiddleLeft);
    kit.Label("Price", t, std::to_string(GlobalInfo::g_PaintUpgradePrice) + "$", kBodySize,
              kTopRight, {-kPad - 100, -52}, {200, 70}, TextAnchor::MiddleRight, kCash);
    // Pivot at the bottom left: the picker reads (0, 0) there.
    Image* palette = kit.Picture("ColorPalate", t, kTopCentre, {0, 0}, {kPaletteW, kPaletteH},
                                 Assets::MakePaintPaletteTexture(), Color::white(), 18);
    palette->raycastTarget = true;
    RectTransform* rect = palette->rectTransform();
    rect->setPivot({0, 0});
    rect->setAnchoredPosition({-kPaletteW / 2, -96 - kPaletteH});
    menu.m_colorPalate = palette;

    GameObject* swatches =
        kit.Strip("Swatches", t, kBottomCentre, {0, kPad + kSwatch / 2}, {kPaletteW, kSwatch});
    const auto picture = std::dynamic_pointer_cast<Texture2D>(palette->sprite);
    int n = 0;
    for (const auto& s : kSwatches) {
        Color c = picture->GetPixelBilinear(s.u, s.v);
        c.a = 1;
        Button* b = kit.MakeButton("Swatch" + std::to_string(n++), swatches->transform(), kCentre,
                                   {0, 0}, {kSwatch, kSwatch}, c, kit.ui.roundButton);
        ScreenKit::OnClick(b, [c] { ColorPicker::PreviewColor(c); });
    }
    ScreenKit::LayOutRow(swatches, 22);
    return card->gameObject();
}

// The tyre grid: the card itself holds only the tyre buttons, child i for tyre i.
GameObject* TyreCard(ScreenKit& kit, Transform* screen) {
    const int rows = (kTyreStyles + kTyreColumns - 1) / kTyreColumns;
    const float h = rows * kTyreSize + (rows - 1) * kTyreGap + 2 * kPad;
    Image* card = kit.Card("TyresMenu", screen, kRightMiddle, kCardAt, {kCardW, h});
    const float gridW = kTyreColumns * kTyreSize + (kTyreColumns - 1) * kTyreGap;
    for (int i = 0; i < kTyreStyles; ++i) {
        const int col = i % kTyreColumns, row = i / kTyreColumns;
        GameObject* b = CreateUIObject(kit.scene, "Tyre" + std::to_string(i), card->transform());
        ScreenKit::Place(b, kTopCentre,
                         {-gridW / 2 + kTyreSize / 2 + col * (kTyreSize + kTyreGap),
                          -kPad - kTyreSize / 2 - row * (kTyreSize + kTyreGap)},
                         {kTyreSize, kTyreSize});
        b->AddComponent<RawImage>()->color = Color::white();
        Image* lock = kit.Picture("Lock", b->transform(), kTopRight, {-30, -30}, {52, 52},
                                  kit.ui.roundButton, Color(0.05f, 0.06f, 0.09f, 0.85f));
        kit.Picture("Icon", lock->transform(), kCentre, {0, 0}, {30, 30}, kit.icons.lock,
                    Color::white());
        Button* button = b->AddComponent<Button>();
        ScreenKit::OnClick(button, [i] {
            if (MenuManager* m = MenuManager::Instance()) {
                m->OnButtonTyreSelectSound();
                m->OnButtonTyreSelect(i);
            }
        });
    }
    return card->gameObject();
}

} // namespace

void BuildCustomizeScreen(ScreenKit& kit, Transform* canvas, MenuManager& menu) {
    GameObject* screen = kit.Screen("Customize", canvas);
    menu.m_PnlCustomize = screen;
    Transform* t = screen->transform();

    // First child: Back, which also leaves picture mode, so it stays when everything else goes.
    GameObject* top = kit.Screen("Top", t);
    kit.Header(top->transform(), "", true);

    // Second child: the tabs, picture mode and the title; the wallet joins them here.
    GameObject* options = kit.Screen("PnlCarCustomizationOptions", t);
    menu.m_PnlCarCustomizationOptions = options;
    Transform* o = options->transform();
    Tab(kit, o, "BtnPaint", "PAINT", 0, &MenuManager::OnButtonPaintClick);
    Tab(kit, o, "BtnTyres", "TYRES", 1, &MenuManager::OnButtonTyresClick);
    Tab(kit, o, "BtnUpgrades", "UPGRADES", 2, &MenuManager::OnButtonUpgradeSpecsClick);
    Button* photo = kit.TextButton("BtnPicMode", o, "PHOTO", kLeftMiddle,
                                   {kEdge + kTabW / 2, kTabTop - kTabPitch * 3 - 30},
                                   {kTabW, kTabH}, kSecondary);
    ScreenKit::OnClick(photo, &MenuManager::OnBtnPicMode);
    kit.Label("TxtTitle", o, "CUSTOMISE", 64, kTopLeft, {210 + 210, -110}, {420, 130},
              TextAnchor::MiddleLeft);

    menu.m_PnlCarSpecs = SpecsCard(kit, t, menu);
    GameObject* upgrades = kit.Screen("PnlUpgradeSpecs", t);
    UpgradeButton(kit, upgrades->transform(), "BtnUpgradeSpeed", 0,
                  &MenuManager::OnBtnUpgradeSpecsSpeed);
    UpgradeButton(kit, upgrades->transform(), "BtnUpgradeHandling", 1,
                  &MenuManager::OnBtnUpgradeSpecsHandling);
    UpgradeButton(kit, upgrades->transform(), "BtnUpgradeBreaks", 2,
                  &MenuManager::OnBtnUpgradeSpecsBreaks);
    menu.m_PnlUpgradeSpecs = upgrades;
    menu.m_PnlPaint = PaintCard(kit, t, menu);
    menu.m_TyresMenu = TyreCard(kit, t);

    // The bottom right corner.
    Button* drive = kit.TextButton("BtnDrive", t, "DRIVE", kBottomRight, kActionAt,
                                   {kActionW, kActionH}, kPrimary, 72);
    ScreenKit::OnClick(drive, &MenuManager::OnBtnCarSelectionSelect);
    screen->AddComponent<ShownWith>()->target = drive->gameObject();
    // Without a select button of its own the garage drives through this one.
    if (!menu.m_BtnCarSelect) menu.m_BtnCarSelect = drive->gameObject();

    Button* buyPaint = kit.TextButton(
        "BtnBuyPaint", t, "BUY  " + std::to_string(GlobalInfo::g_PaintUpgradePrice) + "$",
        kBottomRight, kActionAt, {kActionW, kActionH}, kGo, 64);
    ScreenKit::OnClick(buyPaint, &MenuManager::OnBtnBuyPaint);
    menu.m_BtnBuyPaint = buyPaint->gameObject();
    Button* cancel = kit.TextButton("BtnCancelBuyPaint", t, "CANCEL", kBottomRight,
                                    {kActionAt.x - kActionW / 2 - 24 - 160, kActionAt.y},
                                    {320, kActionH}, kNeutral);
    ScreenKit::OnClick(cancel, &MenuManager::OnBtnBuyPaintCancel);
    menu.m_BtnCancelBuyPaint = cancel->gameObject();

    Button* buyTyre =
        kit.MakeButton("BtnTyreBuy", t, kBottomRight, kActionAt, {kActionW, kActionH}, kGo);
    kit.Label("Price", buyTyre->transform(), "", 64, kRightMiddle, {-130, 0}, {220, kActionH},
              TextAnchor::MiddleRight);
    kit.Label("Caption", buyTyre->transform(), "BUY", 64, kLeftMiddle, {130, 0}, {220, kActionH},
              TextAnchor::MiddleLeft);
    ScreenKit::OnClick(buyTyre, &MenuManager::OnBtnBuyTyreClick);
    menu.m_BtnTyreBuy = buyTyre->gameObject();

    for (GameObject* hidden : {menu.m_PnlPaint, menu.m_TyresMenu, menu.m_PnlUpgradeSpecs,
                               menu.m_BtnBuyPaint, menu.m_BtnCancelBuyPaint, menu.m_BtnTyreBuy})
        hidden->SetActive(false);
    screen->SetActive(false);
}
