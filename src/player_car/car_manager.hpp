// The controller of the player's car: the garage's car list and the selected car, the per-frame
// driving step, the driving-screen buttons, skid marks, the horn, mode switches, upgrades and
// purchases.
#pragma once

#include "platform/scene.hpp"
#include "player_car/car.hpp"

#include <array>
#include <memory>
#include <vector>

class Text;
class Texture2D;

class CarManager : public ComponentOf<CarManager> {
public:
    enum class EnumSteerStates : int { Nuetral = 0, Right = 1, Left = 2 };
    enum class EnumAccelerationStates : int { Nuetral = 0, Accelrate = 1, Break = 2 };

    CarManager();
    static CarManager* Instance() { return FindInstance<CarManager>(); }

    Text* m_TxtSpeed = nullptr;
    Text* m_TxtDistance = nullptr;
    // Writes the driving screen's speed and distance read-outs from the run as it stands.
    void ShowSpeedAndDistance();
    EnumSteerStates m_SteerState = EnumSteerStates::Nuetral;
    EnumSteerStates tmpSteerState = EnumSteerStates::Nuetral;
    EnumAccelerationStates m_AccelerationState = EnumAccelerationStates::Nuetral;
    std::vector<std::shared_ptr<Car>> m_CarsList; // garage order; index == m_CarID
    std::shared_ptr<Car> m_selectedCar;
    float m_CollidedCarSpeed = 0;
    GameObject* m_SedanWheels = nullptr;
    GameObject* m_HatchBackWheels = nullptr;
    GameObject* m_JeepWheels = nullptr;
    GameObject* m_OffRoad = nullptr;
    float TmpLimtvalue = 120; // divisor of the speed-dependent part of the steering limit
    std::array<std::array<std::shared_ptr<Texture2D>, 11>, 4> m_tyresTextures{};
    int m_TmpselectedTyreInd = 0;
    GameObject* m_skitMark = nullptr;
    bool m_CarSkitting = false;

    void Update() override; // car_manager.cpp
    void OnGUI() override;  // draws the steering wheel (car_steering_wheel.cpp)

    // Run preparation and reset (car_manager.cpp).
    void InitializeParams();
    void ResetCarVitals();
    void SetTyresRotation(int CarInd, float angle);

    // Acceleration buttons, skid and the acceleration mode (car_controls.cpp).
    void OnBtnAccelerationControls(int Value);
    void SetSkitTrueFalse(bool isSkit);
    void SwitchAccelerationControls(int selectedcontrol);

    // The horn (car_horn.cpp).
    void OnBtnHornDown();
    void OnBtnHornUp();

    // Steering buttons and the steering mode (car_steering.cpp).
    void OnBtnSteeringControls(int Value);
    void SwitchSteeringControls(int selectedcontrol);

    // Upgrades and purchases (car_purchases.cpp).
    float GetSelectedCarHandling();
    float GetSelectedCarBreaks();
    void OnUpgradeSpecsSpeed();
    void OnUpgradeSpecsHandling();
    void OnUpgradeSpecsBreaks();
    void onBtnBuyCar();
    void onBtnBuyTyre();
    // The garage shows the bought paint again: the start menu's colour sweep, which works on
    // the same body material, is folded away behind the car.
    void ResetMenuCarColorToSelectedColor();

private:
    void ControlUpdate();
    void SkidMarkStep(); // car_controls.cpp
};
