// Keeps the start menu's set alive while the game is starting: the road rolls under the car,
// its tyres spin, a banner of panels scrolls sideways without end, and every few seconds the
// car's paint changes to a random colour with a strip that sweeps along the body.
#pragma once

#include "platform/scene.hpp"

#include <vector>

class RectTransform;

class StartMenuAnims : public ComponentOf<StartMenuAnims> {
public:
    static StartMenuAnims* Instance() { return FindInstance<StartMenuAnims>(); }

    // The render layer of the menu car, drawn only by the start menu's camera.
    static constexpr int kMenuCarLayer = 9;

    GameObject* m_RoadObject = nullptr;  // the menu road, whose texture rolls
    ObjectRef<GameObject> m_TyresParent; // the menu car's wheel parent
    float scaleFactor = 10;              // world units per texture repeat of the road
    std::vector<RectTransform*> m_PnlStencilBannerName; // the banner pieces, in order
    ObjectRef<GameObject> m_HeadLights;                 // the menu car's head lights
    // The paint strip, in the body shader's units: its width, where its sweep ends and starts,
    // where it is now and how fast it goes.
    float m_MenuCarClrChangeStripWidth = 0.1f;
    float m_MenuCarClrChangeMinVal = 2.4f;
    float m_MenuCarClrChangeMaxVal = 5.6f;
    float m_MenuCarClrChangeCurrVal = 2.4f;
    float m_MenuCarClrChnageSpeed = 1;
    ObjectRef<GameObject> m_CarObject; // the menu car
    float offset = 0;                  // the road's texture offset, within one repeat
    float m_StencilBannerspd = 1;      // interface units per second
    float timerToUpdateColor = 0;      // since the last colour change ended
    float TimeAfterColorChange = 1.5f; // pause between colour changes
    bool changingColor = false;

    // Lays the banner pieces side by side.
    void Start() override;
    // Only while the game is starting; nothing in the set moves otherwise.
    void Update() override;

    void RoadAnim();
    void TyreRotation();
    void UpdateMenuCarColors();

    // Puts a copy of a car's full object on the set at `set`'s origin, every object of it on
    // the menu car's layer, with its wheels turned to face out (the second and fourth outward
    // by half a turn), and hands it to the animations with its head lights on. The copy's body
    // wears its own instance of the paint, which the sweep changes. A menu car shown before is
    // destroyed. Returns the copy.
    GameObject* PlaceMenuCar(const GameObject* carFull, Transform* set);

private:
    void AnimateStencilBannerNAme();
};
