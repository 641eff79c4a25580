// The whole game scene from the shipped content, both garage screens as the game builds them,
// with the start-up photographs taken.
#pragma once

#include "game_flow/global_info.hpp"
#include "menus/menu_manager.hpp"
#include "platform/prefs.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "scene/content.hpp"
#include "scene/game_scene.hpp"
#include "support/harness.hpp"

#include <gtest/gtest.h>

#include <memory>

class GarageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Scene& scene() { return h->scene(); }
    MenuManager& menu() { return *MenuManager::Instance(); }
    CarManager& cars() { return *CarManager::Instance(); }
    Car& car() { return *cars().m_selectedCar; }
    Car& CarAt(int i) { return *cars().m_CarsList[static_cast<size_t>(i)]; }
    int CarCount() const { return static_cast<int>(CarManager::Instance()->m_CarsList.size()); }
    // The index of the first car of a type.
    int FirstOf(EnumCarsType type);

    // The start-up photographs the settings routine starts, run to the end.
    void TakeStartUpPhotographs();
    void Frames(int n = 1) { h->Step(n); }

    // The car-selection screen, as Play opens it.
    void OpenCarSelection() {
        menu().SelectMenu(EnumMenus::CarSelection);
        Frames();
    }
    // Presses a control of the car-selection screen, by its path below the screen; false when
    // it is not shown or takes no presses.
    bool Press(const std::string& path) { return h->PressButton("Canvas/CarSelection/" + path); }
    // Presses car i's button in the strip, wherever the strip stands.
    bool PressCarButton(int i) {
        return Press("CarStripBand/StripScale/CarsButtonsParent/Car" + std::to_string(i));
    }
    // A finger's tap on the middle of car i's strip button, where it stands on the screen now.
    void TapCarButton(int i);

    GameObject* CarButton(int i) {
        return menu().m_CarsButtonsParent->transform()->GetChild(i)->gameObject();
    }
    GameObject* TyreButton(int i) {
        return menu().m_TyresMenu->transform()->GetChild(i)->gameObject();
    }
    static GameObject* Lock(GameObject* button) {
        return button->transform()->GetChild(0)->gameObject();
    }
    static std::shared_ptr<Texture> PictureOf(GameObject* button) {
        return button->GetComponent<RawImage>()->texture;
    }
    static std::string TextOf(GameObject* obj) { return obj->GetComponent<Text>()->text; }

    GameContent content;
    std::unique_ptr<Harness> h;
    bool m_startMenuScheduled = false;
};
