// Every screen outside the garage and the drive at the window shapes players use (16:9, 4:3,
// 21:9): what a player reads or presses lies on screen, nothing of it on top of anything else,
// and everything a finger presses is at least a fingertip on each side.
#include "game_flow/daily_reward.hpp"
#include "game_flow/device_clock.hpp"
#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/backends/gl/font_atlas.hpp"
#include "platform/render.hpp"
#include "platform/sdk/game_services_board.hpp"
#include "platform/sdk/house_ad_board.hpp"
#include "platform/ui.hpp"
#include "scene/game_scene_fixture.hpp"
#include "scene/screen_rects.hpp"
#include "scene/screens/screen_kit.hpp"
#include "scene/text_shadow.hpp"
#include "world/start_menu_anims.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A pixel of contact is not a covering.
bool Covers(const Rect& a, const Rect& b) {
    // The rectangles must overlap by more than one pixel on both axes. If a ends at x = 100, a b
    // starting at 99 does not count (99 + 1 < 100 is false), but one starting at 98 does. Swapping
    // a and b gives the same answer, so callers need to test a pair only once.
    return a.x + 1 < b.xMax() && b.x + 1 < a.xMax() && a.y + 1 < b.yMax() && b.y + 1 < a.yMax();
}

// The walk starts at t itself, so an object counts as inside itself. A null t gives false.
bool Inside(const Transform* t, const Transform* ancestor) {
    for (; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

// Built from the object upwards, each parent's name put in front, so a failure message shows where
// in the hierarchy to look.
std::string PathOf(const GameObject* obj) {
    std::string path = obj->name();
    for (const Transform* t = obj->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

class ScreenLayoutTest : public GameSceneTest {
protected:
    // The clock and the two boards are reached through static calls rather than owned by the
    // fixture, so what a test put there has to be dropped here or the next test could start with
    // it. The base fixture is torn down last.
    void TearDown() override {
        DeviceClock::Use(nullptr);
        HouseAdBoard::Get().Clear();
        GameServicesBoard::Get().Clear();
        GameSceneTest::TearDown();
    }
    MenuManager& Menu() { return *MenuManager::Instance(); }
    // The base fixture comes first. A fatal failure here keeps the test body from running, so the
    // layout checks never pass merely because there was no font to measure with.
    void SetUp() override {
        GameSceneTest::SetUp();
        fonts.Load();
        ASSERT_NE(fonts.regular(), nullptr) << fonts.error();
    }

    struct Element {
        GameObject* obj;
        Rect rect;
        bool pressable;
        bool icon = false; // a shape: only words and controls may not lie on it
    };
    // An icon is a white shape on transparent, tinted: its corner shows nothing.
    static bool IsIcon(const GameObject* obj) {
        const auto* image = obj->GetComponent<Image>();
        const auto* shape = image ? dynamic_cast<const Texture2D*>(image->sprite.get()) : nullptr;
        return shape && image->color.a > 0 && shape->GetPixel(0, 0).a == 0;
    }
    // What a player reads or presses under `root` now: controls, non-empty texts and icons.
    static void Seen(GameObject* obj, std::vector<Element>& out) {
        if (!obj->activeInHierarchy() || Scrolls(obj)) return;
        auto* control = obj->GetComponent<Selectable>();
        auto* text = obj->GetComponent<Text>();
        const Rect rect = static_cast<RectTransform*>(obj->transform())->ScreenRect();
        if (!obj->GetComponent<TextShadow>() && (control || (text && !text->text.empty())))
            out.push_back({obj, rect, control != nullptr});
        else if (!control && IsIcon(obj))
            out.push_back({obj, rect, false, true});
        for (int i = 0; i < obj->transform()->childCount(); ++i)
            Seen(obj->transform()->GetChild(i)->gameObject(), out);
    }
    // Whether a card of `root` (an image that lets next to nothing through) hides the most of
    // `r`.
    static bool UnderACard(GameObject* root, const Rect& r) {
        for (const Image* image : root->GetComponentsInChildren<Image>()) {
            if (image->color.a < 0.9f || IsIcon(image->gameObject())) continue;
            const Rect c = image->rectTransform()->ScreenRect();
            const float w = std::min(c.xMax(), r.xMax()) - std::max(c.x, r.x);
            const float h = std::min(c.yMax(), r.yMax()) - std::max(c.y, r.y);
            if (w > 0 && h > 0 && w * h > 0.5f * r.width * r.height) return true;
        }
        return false;
    }
    // The start menu's records board, hung in its 3D set, where the set shows and no card of
    // `root` stands over it: the plate's corners as the set's camera sees them.
    static void SeenOnTheSet(GameObject* root, std::vector<Element>& out) {
        const MenuManager* menu = MenuManager::Instance();
        const TextMesh* words = menu ? menu->m_MainMenuCarAcheivemnetText : nullptr;
        if (!words || !words->gameObject()->activeInHierarchy()) return;
        Transform* board = words->transform()->parent();
        const auto* camera = board->parent()->gameObject()->GetComponent<Camera>();
        const auto* plate = board->Find("Plate")->gameObject()->GetComponent<MeshRenderer>();
        if (!camera || !camera->isActiveAndEnabled() || !plate) return;
        // The plate's own corners: a box around it in world axes would be taller, as the
        // plate faces the camera, which looks down.
        const Bounds box = plate->mesh->bounds();
        const Matrix4x4 toWorld = plate->transform()->localToWorldMatrix();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i) {
            const Vector4 corner(i & 1 ? box.max().x : box.min().x,
                                 i & 2 ? box.max().y : box.min().y,
                                 i & 4 ? box.max().z : box.min().z, 1);
            const Vector3 p = camera->WorldToScreenPoint(Vector3(toWorld * corner));
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const Rect seen{x0, y0, x1 - x0, y1 - y0};
        if (!UnderACard(root, seen)) out.push_back({board->gameObject(), seen, false});
    }
    // The start menu's banner pieces run across the screen and out of it on purpose.
    static bool Scrolls(const GameObject* obj) {
        const StartMenuAnims* anims = StartMenuAnims::Instance();
        if (!anims) return false;
        for (const RectTransform* piece : anims->m_PnlStencilBannerName)
            if (piece == obj->transform()) return true;
        return false;
    }
    static std::vector<Element> Seen(GameObject* root) {
        std::vector<Element> out;
        Seen(root, out);
        return out;
    }
    FontSet fonts;
    GlyphAtlas atlas;

    // The box the words take once laid out as the window draws them (wrapped to the rect, at the
    // size they have on screen), in screen pixels; empty without a font.
    Rect Words(const Text& text, const Rect& screen) {
        // The height in the text's own units. Dividing the on-screen height by it gives the full
        // scale from those units to pixels, including any scaling of the object or its parents.
        const float local = text.rectTransform()->rect().height;
        const FontFace* face = text.bold ? fonts.bold() : fonts.regular();
        // Also guards the division below against a box with no height.
        if (!face || local <= 0) return {};
        TextStyle style;
        // For example, font size 40 in a box 60 units high that is drawn 90 pixels high gives 40 *
        // 90 / 60 = 60 pixels.
        style.pixelSize = static_cast<float>(text.fontSize) * screen.height / local;
        style.lineSpacing = text.lineSpacing;
        // The alignment value counts through a grid of three columns, row by row: 5 gives column 2
        // and row 1.
        style.hAlign = static_cast<int>(text.alignment) % 3;
        style.vAlign = static_cast<int>(text.alignment) / 3;
        const auto quads = LayoutText(text.text, *face, style, screen.x, screen.y, screen.width,
                                      screen.height, atlas);
        // Text that yields no glyphs has no box; the caller takes a width of 0 as fitting.
        if (quads.empty()) return {};
        // Starts from the first glyph, not from zeros, which would stretch the box to the corner
        // of the screen.
        float x0 = quads[0].x0, y0 = quads[0].y0, x1 = quads[0].x1, y1 = quads[0].y1;
        for (const GlyphQuad& q : quads) {
            x0 = std::min(x0, q.x0), y0 = std::min(y0, q.y0);
            x1 = std::max(x1, q.x1), y1 = std::max(y1, q.y1);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    void ExpectLaidOut(GameObject* root, int width, int height) {
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->activeInHierarchy()) << root->name() << " is not showing";
        const float scale = static_cast<float>(height) / 1080.0f;
        std::vector<Element> seen = Seen(root);
        EXPECT_FALSE(seen.empty());
        SeenOnTheSet(root, seen);
        for (size_t i = 0; i < seen.size(); ++i) {
            const Element& a = seen[i];
            const std::string name = PathOf(a.obj) + " " + Describe(a.rect);
            EXPECT_TRUE(a.rect.x >= -0.5f && a.rect.y >= -0.5f && a.rect.xMax() <= width + 0.5f &&
                        a.rect.yMax() <= height + 0.5f)
                << name << " leaves the screen";
            // Words that spill out of their box run into whatever lies beside it.
            if (const auto* text = a.icon ? nullptr : a.obj->GetComponent<Text>()) {
                const Rect words = Words(*text, a.rect);
                EXPECT_TRUE(words.width <= 0 ||
                            (words.x >= a.rect.x - 2 && words.xMax() <= a.rect.xMax() + 2 &&
                             words.y >= a.rect.y - 2 && words.yMax() <= a.rect.yMax() + 2))
                    << name << ": \"" << text->text << "\" spills out to " << Describe(words);
            }
            if (a.pressable) {
                EXPECT_GE(std::min(a.rect.width, a.rect.height), Kit::kTouch * scale - 0.5f)
                    << name << " is too small for a finger";
            }
            for (size_t j = i + 1; j < seen.size(); ++j) {
                const Element& b = seen[j];
                // A button's own caption and icon lie on it.
                if (Inside(a.obj->transform(), b.obj->transform()) ||
                    Inside(b.obj->transform(), a.obj->transform()))
                    continue;
                if (a.icon && b.icon) continue;
                // On an icon, what counts of a text is its words, not its box.
                auto seenOf = [&](const Element& e, const Element& other) {
                    const auto* text = e.obj->GetComponent<Text>();
                    if (!other.icon || !text) return e.rect;
                    const Rect words = Words(*text, e.rect);
                    return words.width > 0 ? words : e.rect;
                };
                EXPECT_FALSE(Covers(seenOf(a, b), seenOf(b, a)))
                    << name << " covers " << PathOf(b.obj) << " " << Describe(b.rect);
            }
        }
    }
};

TEST_F(ScreenLayoutTest, EveryScreenFitsApartAtEveryWindowShape) {
    // The limit of 600 steps turns a start menu that never appears into a failure at the next
    // ASSERT instead of an endless loop.
    for (int i = 0; i < 600 && Menu().m_SelectedMenu != EnumMenus::Start; ++i)
        h->Step();
    ASSERT_EQ(Menu().m_SelectedMenu, EnumMenus::Start);
    MenuManager& m = Menu();
    // The path is looked up at each call, so the root is found after the step that follows opening
    // and resizing, not when the table is built.
    auto find = [this](const char* path) { return h->FindPath(path); };
    auto menu = [&m](EnumMenus which) {
        // `which` is captured by value because it is a parameter that is gone once the outer
        // lambda returns; m refers to the menu manager itself. Going through Start first means
        // each screen is opened from the same place, whatever the row before left selected.
        return [&m, which] {
            m.SelectMenu(EnumMenus::Start);
            m.SelectMenu(which);
        };
    };
    // A long run's figures, so the rows hold the widest numbers they show.
    auto longRun = [this, &m] {
        // The figures are set before the game-over menu is selected, so they are in place when it
        // opens.
        GameManager& game = *GameManager::Instance();
        game.m_DistanceCovered = 123.4f;
        game.m_CloseCalls = 1234;
        game.m_TimeAboveHundred = 4567.8f;
        game.m_TimeInOppositeLane = 3456.7f;
        GlobalInfo::g_Money = 9876543;
        GlobalInfo::g_TotalDistanceCovered = 1234.5f;
        GlobalInfo::g_Coins = 999;
        m.SelectMenu(EnumMenus::Gameover);
    };
    // The longest of the names the game suggests, of its cars and of its places.
    const std::vector<LeaderboardEntry> best(
        10, {9876543, "Silver Drifter", "Sundrift", "Green village", "2026-12-24"});

    // `open` runs once per row and `root` once per window shape, after the step. Rows run in order
    // and share one game, so what a row leaves on a board or in the clock is still there for the
    // next; several rows therefore clear or replace it first.
    const struct {
        const char* screen;
        std::function<void()> open;
        std::function<GameObject*()> root;
    } screens[] = {
        {"loading", menu(EnumMenus::Loading), [&] { return m.m_PnlLoading; }},
        {"start menu", menu(EnumMenus::Start), [&] { return m.m_MenuStart; }},
        {"traffic", menu(EnumMenus::TrafficSelection), [&] { return m.m_MenuTrafficSelection; }},
        {"environment", menu(EnumMenus::EnvironmentSelection),
         [&] { return m.m_MenuEnvironmentSelection; }},
        {"settings", menu(EnumMenus::Settings), [&] { return m.m_PnlSettings; }},
        {"exit", menu(EnumMenus::EXIT), [&] { return m.m_PnlExit; }},
        {"pause", menu(EnumMenus::Paused), [&] { return m.m_MenuPause; }},
        {"game over", longRun, [&] { return m.m_MenuGameOver; }},
        {"daily reward", menu(EnumMenus::DailyReward), [&] { return m.m_PnlDailyReward; }},
        // The day to collect writes its text 1.7 times larger: it must still fit its tile.
        {"daily reward, a day to collect",
         [&] {
             // Noon on the day after the last reward, 25 hours 39 minutes and 30 seconds later. A
             // fixed clock keeps the row independent of the day the test runs, and it stays in use
             // until TearDown.
             DeviceClock::Use(std::make_shared<ManualClock>(LocalDateTime{2027, 3, 4, 12, 0, 0}));
             GlobalInfo::g_LastRewardDateTime = {3, 3, 2027, 10, 20, 30, 2};
             m.SelectMenu(EnumMenus::DailyReward);
             // Gives the tile time to grow; the check below then proves the layout is measured
             // with the enlarged text and not before it.
             h->StepSeconds(1.2f);
             ASSERT_EQ(Ui::ChildAt(m.m_PnlDailyReward, {2, 0})->transform()->localScale().x,
                       DailyReward::kReadyScale);
         },
         [&] { return m.m_PnlDailyReward; }},
        {"reward panel",
         [&] {
             // Leaves the previous row's menu before the panel is shown over the start menu.
             m.SelectMenu(EnumMenus::Start);
             m.ShowItemRecievedPnl(EnumItemReceived::CashReward, 700);
         },
         [&] { return m.m_PnlItemRecived; }},
        {"environment unlocked",
         [&] {
             m.SelectMenu(EnumMenus::Start);
             m.ShowItemRecievedPnl(EnumItemReceived::EnvironmentUnlocked, 0);
         },
         [&] { return m.m_PnlItemRecived; }},
        {"insufficient balance",
         [&] {
             m.SelectMenu(EnumMenus::Start);
             m.ShowInsufficientBalancePnl();
         },
         [&] { return m.m_PnlInsufficientBalance; }},
        {"wallet", menu(EnumMenus::Start), [&] { return m.m_Money; }},
        {"sign-in", [&] { GameServicesBoard::Get().AskName([](std::optional<std::string>) {}); },
         [&] { return find("Canvas/PnlSignIn"); }},
        {"leaderboard",
         [&] {
             // Drops the name prompt the sign-in row left open.
             GameServicesBoard::Get().Clear();
             GameServicesBoard::Get().ShowLeaderboard("Silver Drifter", best);
         },
         [&] { return find("Canvas/PnlLeaderboard"); }},
        {"house advert",
         [&] {
             // Drops the leaderboard before the advert goes up.
             GameServicesBoard::Get().Clear();
             HouseAdBoard::Advert advert;
             advert.format = HouseAdBoard::Format::Interstitial;
             advert.closable = true;
             HouseAdBoard::Get().fullScreen = advert;
         },
         [&] { return find("Canvas/HouseAds/FullScreen"); }},
        {"rewarded advert",
         [&] {
             // Replaces the interstitial of the row before. This one shows a countdown, with
             // closable left at its default.
             HouseAdBoard::Advert advert;
             advert.format = HouseAdBoard::Format::Rewarded;
             advert.secondsLeft = 5;
             HouseAdBoard::Get().fullScreen = advert;
         },
         [&] { return find("Canvas/HouseAds/FullScreen"); }},
        {"banners",
         [&] {
             // Takes down the full-screen advert, so this row measures the banners alone. Both
             // formats are up together and so are checked against each other too.
             HouseAdBoard::Get().fullScreen.reset();
             HouseAdBoard::Get().banners = {{1, HouseAdBoard::Format::Banner},
                                            {2, HouseAdBoard::Format::MediumRectangle}};
         },
         [&] { return find("Canvas/HouseAds"); }},
    };
    // 16:9 and 4:3 each come in two sizes, which tests the scaling as well as the shape; 2520x1080
    // is the widest.
    const struct {
        int width, height;
    } shapes[] = {{1920, 1080}, {1280, 720}, {1440, 1080}, {1024, 768}, {2520, 1080}};
    for (const auto& screen : screens) {
        screen.open();
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(screen.screen) + " at " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            // The size is set before the step so that the step lays the screen out for it. The
            // screen stays open between shapes, so resizing an open screen is covered as well.
            Screen::SetSize(shape.width, shape.height);
            h->Step();
            ExpectLaidOut(screen.root(), shape.width, shape.height);
        }
    }
}

// The top advert strip stays up on the menus that follow the start menu and on the panels
// opened over it: no screen title and no panel's card may lie under it, at any window shape.
TEST_F(ScreenLayoutTest, NoScreenTitleOrCardLiesUnderTheTopBanner) {
    FontSet fonts;
    fonts.Load();
    ASSERT_TRUE(fonts.bold()) << fonts.error();
    for (int i = 0; i < 600 && Menu().m_SelectedMenu != EnumMenus::Start; ++i)
        h->Step();
    ASSERT_EQ(Menu().m_SelectedMenu, EnumMenus::Start);
    MenuManager& m = Menu();
    auto menu = [&m](EnumMenus which) {
        return [&m, which] {
            GameServicesBoard::Get().Clear();
            m.SelectMenu(EnumMenus::Start);
            m.SelectMenu(which);
        };
    };
    const std::vector<LeaderboardEntry> best(
        10, {9876543, "Silver Drifter", "Sundrift", "Green village", "2026-12-24"});
    const struct {
        const char* screen;
        std::function<void()> open;
        std::function<GameObject*()> root;
    } screens[] = {
        {"car selection", menu(EnumMenus::CarSelection), [&] { return m.m_MenuCarSelection; }},
        {"traffic", menu(EnumMenus::TrafficSelection), [&] { return m.m_MenuTrafficSelection; }},
        {"environment", menu(EnumMenus::EnvironmentSelection),
         [&] { return m.m_MenuEnvironmentSelection; }},
        {"settings", menu(EnumMenus::Settings), [&] { return m.m_PnlSettings; }},
        {"daily reward", menu(EnumMenus::DailyReward), [&] { return m.m_PnlDailyReward; }},
        {"best runs",
         [&] {
             m.SelectMenu(EnumMenus::Start);
             GameServicesBoard::Get().ShowLeaderboard("Silver Drifter", best);
         },
         [&] { return h->FindPath("Canvas/PnlLeaderboard"); }},
    };
    const struct { int width, height; } shapes[] = {{1920, 1080}, {1440, 1080}, {2520, 1080}};
    for (const auto& screen : screens) {
        screen.open();
        HouseAdBoard::Get().banners = {{1, HouseAdBoard::Format::Banner}};
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(screen.screen) + " at " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            Screen::SetSize(shape.width, shape.height);
            h->Step();
            GameObject* banner = h->FindPath("Canvas/HouseAds/Banner");
            ASSERT_NE(banner, nullptr);
            ASSERT_TRUE(banner->activeInHierarchy());
            const Rect b = static_cast<RectTransform*>(banner->transform())->ScreenRect();
            GameObject* title = nullptr;
            Transform* root = screen.root()->transform();
            ASSERT_TRUE(root->gameObject()->activeInHierarchy());
            for (int c = 0; c < root->childCount(); ++c) {
                GameObject* child = root->GetChild(c)->gameObject();
                if (child->name() == "TxtTitle") title = child;
                if (child->name() != "Card") continue;
                const Rect card = static_cast<RectTransform*>(child->transform())->ScreenRect();
                EXPECT_FALSE(Covers(b, card))
                    << "banner " << Describe(b) << " card " << Describe(card);
            }
            ASSERT_NE(title, nullptr);
            ASSERT_TRUE(title->activeInHierarchy());
            const Rect t = static_cast<RectTransform*>(title->transform())->ScreenRect();
            EXPECT_FALSE(Covers(b, t)) << "banner " << Describe(b) << " title " << Describe(t);
            // A title wider than its box would spill under the strip all the same.
            const auto* text = title->GetComponent<Text>();
            TextStyle style;
            style.pixelSize = static_cast<float>(text->fontSize) * shape.height / 1080.0f;
            EXPECT_LE(MeasureText(text->text, *fonts.bold(), style).width, t.width);
        }
    }
}

// The game-over figures of a long career each stay on one line: measured with the game's own
// font at the size the canvas draws them.
TEST_F(ScreenLayoutTest, GameOverFiguresOfALongCareerFitOnOneLine) {
    FontSet fonts;
    fonts.Load();
    ASSERT_TRUE(fonts.bold()) << fonts.error();
    for (int i = 0; i < 600 && Menu().m_SelectedMenu != EnumMenus::Start; ++i)
        h->Step();
    GameManager& game = *GameManager::Instance();
    // Set before the menu is selected below, with more digits than a short game would give, since
    // the widest numbers are the first to wrap.
    game.m_DistanceCovered = 123.4f;
    game.m_CloseCalls = 1234;
    game.m_TimeAboveHundred = 4567.8f;
    game.m_TimeInOppositeLane = 3456.7f;
    game.m_Score = 99999;
    GlobalInfo::g_Money = 98765432;
    Menu().SelectMenu(EnumMenus::Gameover);
    for (const int height : {1080, 720}) {
        // Multiplying before dividing keeps the integer arithmetic exact: 1080 * 16 / 9 is 1920
        // and 720 * 16 / 9 is 1280.
        Screen::SetSize(height * 16 / 9, height);
        h->Step();
        const float scale = static_cast<float>(height) / 1080.0f;
        // Gathered again for each height, after the step, so the rects match the current window.
        for (const Element& e : Seen(Menu().m_MenuGameOver)) {
            const auto* text = e.obj->GetComponent<Text>();
            // A button's caption may take two lines of its own.
            const Transform* parent = e.obj->transform()->parent();
            // Skips controls without text of their own, texts with a deliberate line break, and
            // captions. Only the immediate parent is checked for a control, so text nested deeper
            // in a button is still held to one line.
            if (!text || text->text.find('\n') != std::string::npos ||
                (parent && parent->gameObject()->GetComponent<Selectable>()))
                continue;
            TextStyle style;
            // Scaled by the same factor as the window, so the measured width and the rect's width
            // are both in screen pixels.
            style.pixelSize = static_cast<float>(text->fontSize) * scale;
            const FontFace& face = text->bold ? *fonts.bold() : *fonts.regular();
            const TextExtent extent = MeasureText(text->text, face, style);
            // A line wider than its box would be wrapped when drawn, so equal widths are the
            // limit.
            EXPECT_LE(extent.width, e.rect.width)
                << "\"" << text->text << "\" wraps in " << PathOf(e.obj) << " " << Describe(e.rect)
                << " at " << height;
        }
    }
}

} // namespace
