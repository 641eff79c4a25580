#include "menus/garage_fixture.hpp"

#include "scene/assets/garage_models.hpp"

namespace {
GameObject* Widget(Scene& scene, const std::string& name, Transform* parent,
                   Vector2 position = {0, 0}, Vector2 size = {100, 100}) {
    GameObject* obj = CreateUIObject(scene, name, parent);
    auto* rect = static_cast<RectTransform*>(obj->transform());
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
    return obj;
}

GameObject* Labelled(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* obj = Widget(scene, name, parent);
    obj->AddComponent<Button>();
    Widget(scene, "Text", obj->transform())->AddComponent<Text>();
    return obj;
}

// A thumbnail button: a picture, a button, and its lock icon first.
GameObject* PictureButton(Scene& scene, const std::string& name, Transform* parent, float x) {
    GameObject* obj = Widget(scene, name, parent, {x, 0});
    obj->AddComponent<RawImage>();
    obj->AddComponent<Button>();
    Widget(scene, "Lock", obj->transform())->AddComponent<Image>();
    return obj;
}

GameObject* SpecRow(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* row = Widget(scene, name, parent);
    Widget(scene, "Value", row->transform())->AddComponent<Text>();
    for (const char* slider : {"Cap", "Current"}) {
        auto* s = Widget(scene, slider, row->transform())->AddComponent<Slider>();
        s->setMaxValue(400);
    }
    return row;
}

} // namespace

void BuildGarageTestWidgets(Scene& scene, MenuManager& menu) {
    Transform* canvas = CreateCanvas(scene, "GarageTestCanvas")->transform();
    menu.m_BtnCarSelect = Labelled(scene, "BtnCarSelect", canvas);

    menu.m_PnlCustomize = Widget(scene, "Customize", canvas);
    Widget(scene, "Header", menu.m_PnlCustomize->transform());
    GameObject* tabs = Widget(scene, "Tabs", menu.m_PnlCustomize->transform());
    for (const char* tab : {"Paint", "Tyres", "Upgrades"})
        Widget(scene, "Marker", Labelled(scene, tab, tabs->transform())->transform());
    menu.m_PnlCarSpecs = Widget(scene, "Specs", canvas);
    menu.m_PnlCarCustomizationOptions = Widget(scene, "Options", canvas);
    menu.m_PnlPaint = Widget(scene, "Paint", canvas);
    // The palette at the bottom left, its pivot there: (u, v) = (0, 0) at that corner.
    GameObject* palette =
        Widget(scene, "Palette", menu.m_PnlPaint->transform(), {-800, -450}, {512, 256});
    static_cast<RectTransform*>(palette->transform())->setPivot({0, 0});
    menu.m_colorPalate = palette->AddComponent<Image>();
    menu.m_colorPalate->sprite = Assets::MakePaintPaletteTexture();
    menu.m_BtnBuyPaint = Labelled(scene, "BtnBuyPaint", canvas);
    menu.m_BtnCancelBuyPaint = Labelled(scene, "BtnCancelPaint", canvas);
    menu.m_PnlUpgradeSpecs = Widget(scene, "Upgrades", canvas);
    for (const char* up : {"Speed", "Handling", "Brakes"}) {
        GameObject* b = Labelled(scene, up, menu.m_PnlUpgradeSpecs->transform());
        Widget(scene, "Badge", b->transform());
    }
    menu.m_LblSpeed = SpecRow(scene, "SpeedRow", canvas);
    menu.m_LblHandling = SpecRow(scene, "HandlingRow", canvas);
    menu.m_lblBreak = SpecRow(scene, "BrakesRow", canvas);
    menu.m_TyresMenu = Widget(scene, "Tyres", canvas);
    for (int i = 0; i < 8; ++i)
        PictureButton(scene, "Tyre" + std::to_string(i), menu.m_TyresMenu->transform(), 120.0f * i);
    menu.m_BtnTyreBuy = Labelled(scene, "BtnTyreBuy", canvas);
    menu.m_PnlInsufficientBalance = Widget(scene, "Insufficient", canvas);
    menu.m_PnlInsufficientBalance->SetActive(false);
}

void GarageTest::SetUp() {
    GlobalInfo::ResetToClassLoadValues();
    PlayerPrefs::Close();
    Screen::Reset();
    RenderSettings::Reset();
    content = LoadGameContent(DefaultContentDir());
    h = std::make_unique<Harness>([this](Scene& scene) {
        BuildGameScene(scene, content);
        BuildGarageTestWidgets(scene, *MenuManager::Instance());
    });
    TakeStartUpPhotographs();
    // The way on to the start menu is the menus' business, not these tests'.
    m_startMenuScheduled = menu().IsInvoking("StartMenuDelayCall");
    menu().CancelInvoke();
}

void GarageTest::TearDown() {
    h.reset();
    GlobalInfo::ResetToClassLoadValues();
    PlayerPrefs::Close();
    Screen::Reset();
    RenderSettings::Reset();
}

int GarageTest::FirstOf(EnumCarsType type) {
    for (int i = 0; i < CarCount(); ++i)
        if (CarAt(i).m_CarType == type) return i;
    ADD_FAILURE() << "no car of that type";
    return 0;
}

void GarageTest::TakeStartUpPhotographs() {
    // The settings routine starts them 0.1 s after the scene has loaded.
    h->StepSeconds(0.2f);
    ASSERT_TRUE(menu().Starting);
    for (int frame = 0; frame < 600 && (menu().Starting || menu().StartingTyres); ++frame)
        Frames();
    ASSERT_FALSE(menu().Starting);
    ASSERT_FALSE(menu().StartingTyres);
    Frames(2);         // the highlight routine's short wait
    h->StepSeconds(1); // the strip's scroll to the selected car
}
