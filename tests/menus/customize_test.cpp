// The customisation screen as the game builds it, pressed the way a player presses it: the tabs
// and their markers, picture mode and Back, paint from the palette and its quick colours, the
// upgrade and tyre buttons with their prices, the layout at every window shape and the reach
// of the keys.
#include "menus/garage_fixture.hpp"
#include "menus/menu_focus.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "presentation/inputs_manager.hpp"
#include "presentation/mouse_orbit.hpp"
#include "world/start_menu_anims.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Paths in this fixture are relative to this prefix, and kTabs is added after it to reach a tab
// button.
const std::string kScreen = "Canvas/Customize/";
const std::string kTabs = "PnlCarCustomizationOptions/";

// Formats a rectangle for failure messages. Fractions are cut off, so two edges less than a pixel
// apart can print as the same number.
std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ") " +
           std::to_string(static_cast<int>(r.width)) + "x" +
           std::to_string(static_cast<int>(r.height));
}

// Strict comparisons let neighbours touch: a box ending at x = 100 and one starting at x = 100 do
// not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Opens the customisation screen by way of the start menu and gives the tests short ways to press
// its controls and to read the paint, the camera and the refusal panel.
class CustomizeTest : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        menu().SelectMenu(EnumMenus::Start);
        menu().OpenFromStartMenu(EnumMenus::CUSTOMIZE);
        Frames();
    }

    GameObject* At(const std::string& path) { return h->FindPath(kScreen + path); }
    // A path that finds nothing also reads as not shown, so a check that something is hidden
    // depends on the path being exact.
    bool Shown(const std::string& path) {
        GameObject* g = At(path);
        return g && g->activeInHierarchy();
    }
    // Presses a button of the screen as a finger would; false when it cannot be pressed.
    bool Press(const std::string& path) {
        const bool pressed = h->PressButton(kScreen + path);
        Frames(2); // the tyre highlight's short wait, and the drive button following
        return pressed;
    }
    // Walks by child index: the tab bar is the screen's second child, its children are paint (0),
    // tyres (1) and upgrades (2), and the marker is each tab's first child. Reordering any of
    // these in the scene changes what this reads.
    bool MarkerShown(int tab) {
        return menu()
            .m_PnlCustomize->transform()
            ->GetChild(1)
            ->GetChild(tab)
            ->GetChild(0)
            ->gameObject()
            ->activeSelf();
    }
    MouseOrbit& Orbit() {
        return *CamerasManager::Instance()
                    ->m_GarageCamera->gameObject()
                    ->GetComponent<MouseOrbit>();
    }
    // The palette's screen point for (u, v).
    Vector2 OnPalette(float u, float v) {
        // Both run from 0 to 1 across the palette's rectangle on screen, so (0.5, 0.5) is its
        // centre at any window size.
        const Rect r = menu().m_colorPalate->rectTransform()->ScreenRect();
        return {r.x + u * r.width, r.y + v * r.height};
    }
    // The colour on the body material, which a preview changes at once. The colour the car owns is
    // m_Color, and that changes when the paint is bought; the paint tests rely on the two
    // differing during a preview.
    Color Body() { return car().m_BodyColor->GetColor("_Color"); }
    // The start menu's car, on which the sweep runs.
    Color MenuCarPaint() {
        const GameObject* menuCar = StartMenuAnims::Instance()->m_CarObject.get();
        return menuCar->transform()
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<MeshRenderer>()
            ->sharedMaterial()
            ->GetColor("_NewColor");
    }
    // Closes the insufficient-balance panel left by an earlier refusal, so that the next Refused()
    // tells of the purchase made in between.
    void Refuse() { menu().HideInsufficientBalancePnl(); }
    bool Refused() { return menu().m_PnlInsufficientBalance->activeSelf(); }
};

} // namespace

// Each tab button is a toggle. The first press must show its own card and marker and hide the
// other two, and the second must return the screen to no tab at all.
TEST_F(CustomizeTest, EachTabOpensItsCardWithItsMarkerAndASecondPressClosesIt) {
    // Entering the screen opens the upgrades.
    EXPECT_EQ(menu().m_EnumCarSelectionMenu, EnumCarSelectionMenu::UpgradeSpecs);
    EXPECT_FALSE(MarkerShown(0));
    EXPECT_FALSE(MarkerShown(1));
    EXPECT_TRUE(MarkerShown(2));

    const struct {
        const char* tab;
        EnumCarSelectionMenu open;
        const char* card;
        // Whether the specs panel stays beside the open card: paint and tyres take its place,
        // while upgrades keep it because they change the values it shows.
        bool specsStay;
    } tabs[] = {{"BtnPaint", EnumCarSelectionMenu::PaintCustom, "PnlPaint", false},
                {"BtnTyres", EnumCarSelectionMenu::TyresSelection, "TyresMenu", false},
                {"BtnUpgrades", EnumCarSelectionMenu::UpgradeSpecs, "PnlUpgradeSpecs", true}};
    const char* cards[] = {"PnlPaint", "TyresMenu", "PnlUpgradeSpecs"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tabs[i].tab);
        // Entering the screen leaves the upgrades open, so each round starts from no tab;
        // otherwise a press on the open tab would close it.
        menu().CarSelectionMenu(EnumCarSelectionMenu::None);
        ASSERT_TRUE(Press(kTabs + tabs[i].tab));
        EXPECT_EQ(menu().m_EnumCarSelectionMenu, tabs[i].open);
        for (int j = 0; j < 3; ++j) {
            // One comparison covers both sides: the card of the pressed tab is shown and the other
            // two are hidden.
            EXPECT_EQ(Shown(cards[j]), i == j) << cards[j];
            EXPECT_EQ(MarkerShown(j), i == j) << j;
        }
        EXPECT_EQ(Shown("PnlCarSpecs"), tabs[i].specsStay);
        ASSERT_TRUE(Press(kTabs + tabs[i].tab));
        EXPECT_EQ(menu().m_EnumCarSelectionMenu, EnumCarSelectionMenu::None);
        EXPECT_FALSE(Shown(tabs[i].card));
        EXPECT_FALSE(MarkerShown(i));
        // With no tab open the specs panel is back, also after paint and tyres, which had hidden
        // it.
        EXPECT_TRUE(Shown("PnlCarSpecs"));
    }
}

// Picture mode is a state inside the customisation screen, not a menu of its own, so Back takes
// two presses to reach the garage: the first ends picture mode, the second leaves the screen.
TEST_F(CustomizeTest, PictureModeClearsTheScreenAndBackLeavesItBeforeTheGarage) {
    // From the tyre tab: the tyre highlight that entering picture mode starts keeps it clear.
    ASSERT_TRUE(Press(kTabs + "BtnTyres"));
    ASSERT_TRUE(Press(kTabs + "BtnPicMode"));
    Frames(3);
    EXPECT_EQ(menu().m_EnumCarSelectionMenu, EnumCarSelectionMenu::PicMode);
    EXPECT_FLOAT_EQ(Orbit().m_ZoomToValue, 2.4f);
    for (const char* gone : {"PnlCarCustomizationOptions", "PnlCarSpecs", "BtnDrive"})
        EXPECT_FALSE(Shown(gone)) << gone;
    EXPECT_FALSE(menu().m_Money->activeInHierarchy()) << "the wallet leaves with the tabs";
    EXPECT_TRUE(Shown("Top/BtnBack"));

    // Two fingers spreading over the stage bring the camera closer.
    Orbit().m_ZoomToValue = -1;
    // Measured before the fingers land, as the start for the comparison after the pinch.
    const float before = Orbit().distance;
    h->TouchDown(1, {500, 500});
    h->TouchDown(2, {700, 500});
    Frames();
    // The fingers start 200 pixels apart and each moves 40 outwards per step, so the gap grows to
    // 280, 360 and then 440. A frame runs after each step so the input code sees a gradual spread.
    for (int step = 1; step <= 3; ++step) {
        h->TouchMove(1, {500.0f - 40 * step, 500});
        h->TouchMove(2, {700.0f + 40 * step, 500});
        Frames();
    }
    EXPECT_TRUE(InputsManager::Instance()->isDragZoom);
    EXPECT_LT(Orbit().distance, before - 0.1f);
    h->TouchUp(1, {380, 500});
    h->TouchUp(2, {820, 500});
    Frames(2);
    // The zoom flag must clear once both fingers are up, or later input would still count as a
    // pinch.
    EXPECT_FALSE(InputsManager::Instance()->isDragZoom);

    ASSERT_TRUE(Press("Top/BtnBack"));
    // The selected menu is unchanged after the first Back; what ended is the tab state, and the
    // camera's zoom target moves from 2.4 to 2.6.
    EXPECT_EQ(menu().m_SelectedMenu, EnumMenus::CUSTOMIZE);
    EXPECT_EQ(menu().m_EnumCarSelectionMenu, EnumCarSelectionMenu::None);
    EXPECT_FLOAT_EQ(Orbit().m_ZoomToValue, 2.6f);
    EXPECT_TRUE(Shown("PnlCarCustomizationOptions"));
    EXPECT_TRUE(menu().m_Money->activeInHierarchy());
    EXPECT_TRUE(Shown("BtnDrive"));

    ASSERT_TRUE(Press("Top/BtnBack"));
    EXPECT_EQ(menu().m_SelectedMenu, EnumMenus::CarSelection);
}

// Follows one touch from the palette to the stage and back out of the tab, checking at each stage
// whether it picks paint, turns the camera or does neither.
TEST_F(CustomizeTest, PressingThePalettePaintsTheColourUnderThePointer) {
    ASSERT_TRUE(Press(kTabs + "BtnPaint"));
    // The expected colours are sampled from the very texture on screen, so new palette art needs
    // no new numbers here.
    auto palette = std::dynamic_pointer_cast<Texture2D>(menu().m_colorPalate->sprite);
    const struct { float u, v; } cases[] = {{0.1f, 0.5f}, {0.45f, 0.25f}, {0.8f, 0.8f}};
    // The touch has to begin on the palette for picking to start; the loop then drags the same
    // finger from point to point without lifting it.
    h->TouchDown(0, OnPalette(cases[0].u, cases[0].v));
    Frames(2);
    EXPECT_TRUE(InputsManager::Instance()->PickColor);
    EXPECT_TRUE(Shown("BtnBuyPaint"));
    EXPECT_TRUE(Shown("BtnCancelBuyPaint"));
    EXPECT_FALSE(Shown("BtnDrive"));
    for (const auto& c : cases) {
        h->TouchMove(0, OnPalette(c.u, c.v));
        Frames(2);
        const Color expected = palette->GetPixelBilinear(c.u, c.v);
        // The margin of 0.02 is about 5 of 255 colour steps, which leaves room for the pointer's
        // position to be rounded.
        EXPECT_NEAR(Body().r, expected.r, 0.02f) << c.u << "," << c.v;
        EXPECT_NEAR(Body().g, expected.g, 0.02f);
        EXPECT_NEAR(Body().b, expected.b, 0.02f);
        // A preview has to reach the garage material as well as the drive's, and both colour
        // properties of the body shader, or the car would show two paints.
        EXPECT_EQ(car().m_GarageBodyColor->GetColor("_Color"), Body());
        EXPECT_EQ(car().m_BodyColor->GetColor("_NewColor"), Body());
    }
    // A drag begun on the palette never turns the camera, even once off the palette.
    h->TouchMove(0, {300, 500});
    Frames(2);
    EXPECT_FALSE(InputsManager::Instance()->isDrag);
    h->TouchUp(0, {300, 500});
    Frames(2);
    EXPECT_FALSE(InputsManager::Instance()->PickColor);

    // Cancelling restores the colour the car had when the tab opened.
    ASSERT_TRUE(Press("BtnCancelBuyPaint"));
    // The owned colour was not touched by the preview, so cancelling can copy it back onto the
    // body.
    EXPECT_EQ(Body(), car().m_Color);
    EXPECT_TRUE(Shown("BtnDrive"));
    EXPECT_FALSE(Shown("BtnBuyPaint"));

    // Outside the paint tab the palette is dead, and a drag over the stage turns the camera.
    h->TouchDown(0, OnPalette(0.5f, 0.5f));
    Frames(2);
    EXPECT_FALSE(InputsManager::Instance()->PickColor);
    // Same starting point as a pick, but with the tab closed the 60-pixel move counts as a camera
    // drag.
    h->TouchMove(0, OnPalette(0.5f, 0.5f) + Vector2(60, 0));
    Frames();
    EXPECT_TRUE(InputsManager::Instance()->isDrag);
    h->TouchUp(0, {0, 0});
    Frames();
}

// Paint and the three upgrades sell when the cash equals the price, unlike tyres, which need more
// than the price. One unit short must change neither the car nor the balance.
TEST_F(CustomizeTest, PaintAndUpgradesCostExactlyTheirPrice) {
    const struct {
        const char* what;
        // Added to each item's own price to set the cash, so the test holds whatever the prices
        // are.
        int cashOverPrice;
        bool bought;
    } cases[] = {{"one short", -1, false}, {"exactly the price", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A quick colour previewed, then bought.
        menu().CarSelectionMenu(EnumCarSelectionMenu::None);
        ASSERT_TRUE(Press(kTabs + "BtnPaint"));
        const Color before = car().m_Color;
        ASSERT_TRUE(Press("PnlPaint/Swatches/Swatch2"));
        const Color preview = Body();
        // The refused case has to run first. It leaves the owned colour as it was, so the second
        // pass still previews something new; after a purchase, Swatch2 would already be the car's
        // colour and this would fail.
        ASSERT_NE(preview, before);
        Refuse();
        GlobalInfo::g_Money = GlobalInfo::g_PaintUpgradePrice + c.cashOverPrice;
        ASSERT_TRUE(Press("BtnBuyPaint"));
        EXPECT_EQ(Refused(), !c.bought);
        EXPECT_EQ(car().m_Color, c.bought ? preview : before);
        // Bought at the exact price, nothing is left. Refused, the balance is still the price less
        // one, so no part of it was taken.
        EXPECT_EQ(GlobalInfo::g_Money, c.bought ? 0 : GlobalInfo::g_PaintUpgradePrice - 1);
        // Refused, the preview stays on the car until the tab closes.
        EXPECT_EQ(Body(), preview);
        // Closing the tab settles the preview: a bought colour stays, a refused one gives way to
        // the owned colour.
        menu().CarSelectionMenu(EnumCarSelectionMenu::None);
        EXPECT_EQ(Body(), c.bought ? preview : before);

        // Each upgrade, and the panel refreshed at once.
        ASSERT_TRUE(Press(kTabs + "BtnUpgrades"));
        const struct {
            const char* button;
            GameObject* row;
            int price;
        } upgrades[] = {
            {"BtnUpgradeSpeed", menu().m_LblSpeed, GlobalInfo::g_SpeedUpgradePrice},
            {"BtnUpgradeHandling", menu().m_LblHandling, GlobalInfo::g_HandlingUpgradePrice},
            {"BtnUpgradeBreaks", menu().m_lblBreak, GlobalInfo::g_BreaksUpgradePrice}};
        for (const auto& u : upgrades) {
            SCOPED_TRACE(u.button);
            // In a specs row, child 0 holds the text and child 2 the bar. Both are read before the
            // purchase so that a change can be seen.
            auto* value = u.row->transform()->GetChild(2)->gameObject()->GetComponent<Slider>();
            const std::string text = TextOf(u.row->transform()->GetChild(0)->gameObject());
            const float bar = value->value();
            Refuse();
            // Set anew for each upgrade, because a purchase in the second pass leaves no cash for
            // the next one.
            GlobalInfo::g_Money = u.price + c.cashOverPrice;
            ASSERT_TRUE(Press("PnlUpgradeSpecs/" + std::string(u.button)));
            EXPECT_EQ(Refused(), !c.bought);
            EXPECT_EQ(GlobalInfo::g_Money, c.bought ? 0 : u.price - 1);
            // The bar must rise when the upgrade is bought and must not rise when it is refused;
            // the text is held to the same rule.
            EXPECT_EQ(value->value() > bar, c.bought);
            EXPECT_EQ(TextOf(u.row->transform()->GetChild(0)->gameObject()) != text, c.bought);
        }
        if (c.bought) {
            // Every purchase used its whole balance, so the wallet's own text must have followed
            // down to zero.
            EXPECT_EQ(TextOf(Ui::ChildAt(menu().m_Money, {2, 1})), "0$");
        }
    }
}

TEST_F(CustomizeTest, TheTyreTabShowsTheStartUpPhotographsAndSellsTheLockedOnes) {
    // In this list 0 is locked and 1 is owned. Everything is locked except tyre 0, which is also
    // the equipped one, so the checks below can tell the buttons apart by j != 0.
    car().m_TyresLockedStatus.assign(car().m_TyresLockedStatus.size(), 0);
    car().m_TyresLockedStatus[0] = 1;
    car().m_selectedTyreInd = 0;
    ASSERT_TRUE(Press(kTabs + "BtnTyres"));
    const int buttons = menu().m_TyresMenu->transform()->childCount();
    // Buttons and lock states are matched by index, so their numbers must agree before the loop
    // reads both.
    ASSERT_EQ(buttons, static_cast<int>(car().m_TyresLockedStatus.size()));
    for (int j = 0; j < buttons; ++j) {
        SCOPED_TRACE(j);
        auto picture = std::dynamic_pointer_cast<Texture2D>(PictureOf(TyreButton(j)));
        ASSERT_NE(picture, nullptr);
        // The equipped tyre's button holds a fresh photograph; the others the start-up ones.
        EXPECT_EQ(picture == cars().m_tyresTextures[0][static_cast<size_t>(j)], j != 0);
        // A picture of another size would mean that the button shows something not rendered by the
        // tyre camera's texture.
        EXPECT_EQ(picture->width(), menu().m_RTBtnTyre->width());
        EXPECT_EQ(Lock(TyreButton(j))->activeSelf(), j != 0);
    }
    EXPECT_TRUE(Shown("BtnDrive"));
    EXPECT_FALSE(Shown("BtnTyreBuy"));

    // A locked tyre offers its price instead of the drive button; the exact price is not enough.
    ASSERT_TRUE(Press("TyresMenu/Tyre3"));
    EXPECT_TRUE(Shown("BtnTyreBuy"));
    EXPECT_FALSE(Shown("BtnDrive"));
    EXPECT_EQ(TextOf(At("BtnTyreBuy")->transform()->GetChild(0)->gameObject()),
              std::to_string(car().m_tyresPrice) + "$");
    GlobalInfo::g_Money = car().m_tyresPrice;
    ASSERT_TRUE(Press("BtnTyreBuy"));
    EXPECT_TRUE(Refused());
    EXPECT_EQ(car().m_TyresLockedStatus[3], 0);
    Refuse();
    // One more than the price is the least that buys a tyre, and it leaves a balance of 1.
    GlobalInfo::g_Money = car().m_tyresPrice + 1;
    ASSERT_TRUE(Press("BtnTyreBuy"));
    EXPECT_EQ(car().m_TyresLockedStatus[3], 1);
    // Buying also equips: the selected tyre moves from 0 to 3 without a further tap.
    EXPECT_EQ(car().m_selectedTyreInd, 3);
    EXPECT_EQ(GlobalInfo::g_Money, 1);
    EXPECT_FALSE(Lock(TyreButton(3))->activeSelf());
    EXPECT_TRUE(Shown("BtnDrive"));
    EXPECT_FALSE(Shown("BtnTyreBuy"));
}

// A sports car keeps its own wheels: no tyre is mounted or photographed, but its tyre buttons
// still equip the owned tyres and sell the locked ones.
TEST_F(CustomizeTest, ACarWithItsOwnWheelsStillEquipsAndBuysTyres) {
    menu().SelectMenu(EnumMenus::CarSelection);
    const int sports = FirstOf(EnumCarsType::SPORTS);
    ASSERT_GE(sports, 0);
    menu().CarDisplayForSelection(EnumCarDisplay::ID, sports);
    // Marks the car as owned without a purchase, so the cash in this test concerns tyres alone.
    car().m_CarLocked = false;
    menu().OnBtnCustomizeClick();
    Frames(2);
    // Tyres 0 and 1 are owned and the rest locked, which gives one owned tyre to switch to and
    // locked ones to buy.
    car().m_TyresLockedStatus.assign(car().m_TyresLockedStatus.size(), 0);
    car().m_TyresLockedStatus[0] = 1;
    car().m_TyresLockedStatus[1] = 1;
    car().m_selectedTyreInd = 0;
    ASSERT_TRUE(Press(kTabs + "BtnTyres"));

    ASSERT_EQ(car().m_CarType, EnumCarsType::SPORTS);
    ASSERT_TRUE(Press("TyresMenu/Tyre1"));
    EXPECT_EQ(car().m_selectedTyreInd, 1) << "an owned tyre is equipped by its tap";
    EXPECT_TRUE(Shown("BtnDrive"));
    ASSERT_TRUE(Press("TyresMenu/Tyre4"));
    EXPECT_TRUE(Shown("BtnTyreBuy"));
    EXPECT_FALSE(Shown("BtnDrive"));
    // Tapping a locked tyre just offers it; tyre 1 stays equipped until the purchase goes through.
    EXPECT_EQ(car().m_selectedTyreInd, 1);
    GlobalInfo::g_Money = car().m_tyresPrice + 10;
    ASSERT_TRUE(Press("BtnTyreBuy"));
    EXPECT_EQ(car().m_TyresLockedStatus[4], 1) << "the tapped tyre is the one bought";
    EXPECT_EQ(car().m_selectedTyreInd, 4);
    // The tyre cost its price and the 10 added on top is what remains.
    EXPECT_EQ(GlobalInfo::g_Money, 10);
    EXPECT_TRUE(Shown("BtnDrive"));
}

// Opening the tyre tab takes the camera out of its orbit to a fixed spot by the wheel, and closing
// it hands control back to the orbit.
TEST_F(CustomizeTest, TheGarageCameraGlidesToTheWheelWhileTheTyreTabIsOpen) {
    const Vector3 from = Orbit().transform()->localPosition();
    ASSERT_TRUE(Press(kTabs + "BtnTyres"));
    h->StepSeconds(6);
    EXPECT_LT(glm::length(Orbit().transform()->localPosition() - Orbit().TyreSelPos), 0.05f);
    // Shows that the camera really travelled: had it started at the wheel, the check above would
    // pass without any movement.
    EXPECT_GT(glm::length(from - Orbit().TyreSelPos), 0.5f);
    ASSERT_TRUE(Press(kTabs + "BtnTyres"));
    h->StepSeconds(3);
    EXPECT_NEAR(Orbit().distance, 2.4f, 0.05f) << "the orbit resumes from the wheel view";
}

// Collects the rectangles of the visible controls for five window sizes and five tab states, then
// tests each against the window's edges and against the others.
TEST_F(CustomizeTest, NothingLeavesTheScreenOrCoversAnythingOnAnyTabAtAnyWindowShape) {
    // Every control shown, the specs rows, the palette, the title and the wallet's blocks.
    auto shown = [&] {
        std::vector<std::pair<std::string, Rect>> out;
        auto add = [&](GameObject* g) {
            // Hidden controls are skipped, since cards of different tabs may share the same place
            // without ever showing together.
            if (g && g->activeInHierarchy())
                out.emplace_back(g->name(),
                                 static_cast<RectTransform*>(g->transform())->ScreenRect());
        };
        // Takes single controls, not the panels around them, because a panel naturally overlaps
        // its own contents.
        for (Button* b : menu().m_PnlCustomize->GetComponentsInChildren<Button>())
            add(b->gameObject());
        for (GameObject* g : {menu().m_LblSpeed, menu().m_LblHandling, menu().m_lblBreak,
                              menu().m_colorPalate->gameObject(), At(kTabs + "TxtTitle")})
            add(g);
        // The wallet's three blocks are added one by one, as it is drawn over this screen and its
        // blocks are not among the screen's buttons.
        for (int i = 0; i < 3; ++i)
            add(Ui::ChildAt(menu().m_Money, {i}));
        return out;
    };
    const struct {
        const char* what;
        std::function<void()> open;
    } tabs[] = {
        {"upgrades", [&] { menu().CarSelectionMenu(EnumCarSelectionMenu::UpgradeSpecs); }},
        {"none", [&] { menu().CarSelectionMenu(EnumCarSelectionMenu::None); }},
        {"paint preview",
         [&] {
             menu().CarSelectionMenu(EnumCarSelectionMenu::PaintCustom);
             // A swatch is pressed so that the buy and cancel buttons appear and are measured too.
             Press("PnlPaint/Swatches/Swatch0");
         }},
        {"locked tyre",
         [&] {
             // Locked before the tab opens, so that tapping tyre 5 brings up the buy button in
             // place of the drive button.
             car().m_TyresLockedStatus[5] = 0;
             menu().CarSelectionMenu(EnumCarSelectionMenu::TyresSelection);
             Press("TyresMenu/Tyre5");
         }},
        {"picture mode", [&] { menu().CarSelectionMenu(EnumCarSelectionMenu::PicMode); }},
    };
    // Two sizes at 16:9, two at 4:3 and one at 21:9, so both the shape and the scale of the window
    // vary.
    const struct {
        int width, height;
    } shapes[] = {{1920, 1080}, {1280, 720}, {1440, 1080}, {1024, 768}, {2520, 1080}};
    for (const auto& shape : shapes) {
        Screen::SetSize(shape.width, shape.height);
        for (const auto& tab : tabs) {
            SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + ", " +
                         tab.what);
            tab.open();
            // Gives the layout time to follow the new window size and the new tab before it is
            // measured.
            Frames(2);
            const auto items = shown();
            // An empty list would pass every check below without testing anything.
            EXPECT_FALSE(items.empty());
            for (size_t i = 0; i < items.size(); ++i) {
                const auto& [name, r] = items[i];
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= shape.width &&
                            r.yMax() <= shape.height)
                    << name << " " << Describe(r) << " leaves the screen";
                // Starts after i, so each pair is compared once and no control is compared with
                // itself.
                for (size_t j = i + 1; j < items.size(); ++j)
                    EXPECT_FALSE(Overlap(r, items[j].second))
                        << name << " " << Describe(r) << " covers " << items[j].first << " "
                        << Describe(items[j].second);
            }
        }
    }
}

// Checks which buttons keyboard focus can reach on each tab, then makes a whole purchase with the
// Enter key.
TEST_F(CustomizeTest, KeysReachEveryControlOfEachTabAndPaintWithoutAPointer) {
    MenuFocus& focus = *MenuFocus::Instance();
    auto reachable = [&](const std::string& path) {
        Button* b = At(path)->GetComponent<Button>();
        // Asked afresh on each call, because the set of reachable buttons changes with the open
        // tab.
        const auto all = focus.Reachable();
        return std::find(all.begin(), all.end(), b) != all.end();
    };
    // The tab buttons and Back must stay reachable on every tab tried, or a player on keys could
    // get stuck in one.
    const std::vector<std::string> always = {kTabs + "BtnPaint", kTabs + "BtnTyres",
                                             kTabs + "BtnUpgrades", kTabs + "BtnPicMode",
                                             "Top/BtnBack"};
    const struct {
        EnumCarSelectionMenu tab;
        std::vector<std::string> controls;
    } tabs[] = {
        {EnumCarSelectionMenu::UpgradeSpecs,
         {"PnlUpgradeSpecs/BtnUpgradeSpeed", "PnlUpgradeSpecs/BtnUpgradeHandling",
          "PnlUpgradeSpecs/BtnUpgradeBreaks", "BtnDrive"}},
        {EnumCarSelectionMenu::PaintCustom,
         {"PnlPaint/Swatches/Swatch0", "PnlPaint/Swatches/Swatch4"}},
        {EnumCarSelectionMenu::TyresSelection, {"TyresMenu/Tyre0", "TyresMenu/Tyre7"}},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(static_cast<int>(t.tab));
        menu().CarSelectionMenu(t.tab);
        Frames(2);
        for (const auto& path : always)
            EXPECT_TRUE(reachable(path)) << path;
        for (const auto& path : t.controls)
            EXPECT_TRUE(reachable(path)) << path;
    }

    // Paint bought with Enter alone: the tab, a quick colour, then buy.
    menu().CarSelectionMenu(EnumCarSelectionMenu::None);
    GlobalInfo::g_Money = GlobalInfo::g_PaintUpgradePrice;
    auto enterOn = [&](const std::string& path) {
        // Puts the focus straight on the button instead of walking there with arrow keys; that it
        // can be reached is checked separately.
        focus.Focus(At(path)->GetComponent<Button>());
        // Press and release fall in different frames, so the game sees a full key press.
        h->Key(KeyCode::Return, true);
        Frames();
        h->Key(KeyCode::Return, false);
        Frames(2);
    };
    enterOn(kTabs + "BtnPaint");
    ASSERT_EQ(menu().m_EnumCarSelectionMenu, EnumCarSelectionMenu::PaintCustom);
    enterOn("PnlPaint/Swatches/Swatch3");
    const Color chosen = Body();
    EXPECT_TRUE(reachable("BtnBuyPaint"));
    EXPECT_TRUE(reachable("BtnCancelBuyPaint"));
    enterOn("BtnBuyPaint");
    EXPECT_EQ(car().m_Color, chosen);
    // The cash was exactly the paint's price, so a balance of 0 shows that Enter bought it once.
    EXPECT_EQ(GlobalInfo::g_Money, 0);
}

// Two things write to paint at the same time: the start menu's sweep and the car in the garage.
// The bought colour has to hold in car selection, in customisation and after a cancelled preview.
TEST_F(CustomizeTest, TheGarageShowsTheBoughtPaintWhileTheStartMenusSweepRunsOn) {
    // The game stays in its starting state through the garage, so the start menu's set keeps
    // sweeping its car's paint all along.
    menu().SetMenuCarObject();
    h->StepSeconds(4);
    const Color bought = car().m_Color;
    // Proves that the sweep has already changed the menu car's paint; if it had not, the checks
    // that follow would show nothing.
    ASSERT_NE(MenuCarPaint(), bought);

    // Compares both colour properties of the body material and the garage material with the colour
    // saved at the start.
    auto showsBought = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(car().m_BodyColor->GetColor("_Color"), bought);
        EXPECT_EQ(car().m_BodyColor->GetColor("_NewColor"), bought);
        EXPECT_EQ(car().m_GarageBodyColor->GetColor("_Color"), bought);
    };
    menu().OnBtnPlayClick();
    h->StepSeconds(6);
    showsBought("car selection");
    // The sweep's strip is folded away behind the car.
    const float behind = -StartMenuAnims::Instance()->m_MenuCarClrChangeMaxVal;
    // The strip's two ends are equal, so it has no width, and the shared value lies at the far end
    // of the sweep's range on the negative side.
    EXPECT_EQ(car().m_BodyColor->GetFloat("_StripPointZMin"), behind);
    EXPECT_EQ(car().m_BodyColor->GetFloat("_StripPointZMax"), behind);

    menu().OnBtnCustomizeClick();
    h->StepSeconds(6);
    showsBought("customisation");
    menu().OnButtonPaintClick();
    h->StepSeconds(6);
    // Cancelled after six seconds of preview, so the colour must come back even though the sweep
    // kept running in the meantime.
    menu().OnBtnBuyPaintCancel();
    showsBought("a paint preview cancelled");
}

TEST_F(CustomizeTest, TheDriveShowsTheBoughtPaintThoughTheSweepRanOnBehindTheChoiceScreens) {
    // The start menu's set keeps animating while the traffic and environment choices show,
    // and its sweep repaints the body the drive uses.
    menu().SetMenuCarObject();
    // Saved before play begins, as the reference for the paint seen on the road.
    const Color bought = car().m_Color;
    menu().OnBtnPlayClick();
    menu().SelectMenu(EnumMenus::TrafficSelection);
    menu().TrafficModeSelection(0);
    h->StepSeconds(6);
    // The sweep must have repainted the menu car by now, so that the drive has something to put
    // right.
    ASSERT_NE(MenuCarPaint(), bought);

    menu().EnvironmentSelection(0);
    // Waits for the drive to begin, for at most 600 frames, about ten seconds; the check after the
    // loop fails if it has not.
    for (int i = 0; i < 600 && menu().m_SelectedMenu != EnumMenus::Playing; ++i)
        h->Step();
    ASSERT_EQ(menu().m_SelectedMenu, EnumMenus::Playing);
    h->StepSeconds(2);
    const auto* chassis = car().m_CarChasis->GetComponent<MeshRenderer>();
    ASSERT_NE(chassis, nullptr);
    // Compares the material objects themselves. Only if the chassis wears this one do the colours
    // read from it below describe what is drawn on the road.
    EXPECT_EQ(chassis->sharedMaterial(), car().m_BodyColor) << "the drive wears another paint";
    const Material& body = *car().m_BodyColor;
    EXPECT_EQ(body.GetColor("_Color"), bought);
    EXPECT_EQ(body.GetColor("_NewColor"), bought);
    const float behind = -StartMenuAnims::Instance()->m_MenuCarClrChangeMaxVal;
    // Both ends of the strip are folded to one point here too, so none of the sweep's colour
    // crosses the car during the drive.
    EXPECT_EQ(body.GetFloat("_StripPointZMin"), behind);
    EXPECT_EQ(body.GetFloat("_StripPointZMax"), behind);
}
