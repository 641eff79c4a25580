// The record of one car, the player's or a traffic car, with its driving parameters and the
// working state of the driving routines. Several fields mean one thing for the player's car and
// another for traffic; the comments give both.
#pragma once

#include "platform/math.hpp"

#include <memory>
#include <vector>

class GameObject;
class Material;
class Texture;
class AudioClip;

enum class EnumCarsType : int {
    OTHER = 0,
    SEDAN = 1,
    HATCH_BACK = 2,
    JEEP = 3,
    OFF_ROAD = 4,
    VAN = 5,
    BUS = 6,
    SPORTS = 7,
};

// Counted across the road from the left.
enum class EnumRoadLane : int { First = 0, Second = 1, Third = 2, Fourth = 3 };

enum class EnumTrafficMovementStates : int {
    MovingStraight = 0,
    LaneChanging = 1,
    DecreaseSpeed = 2
};

// None is never a mode in force; the mode switch reads 2 as "step on to the next mode".
enum class enumSteeringControls : int {
    ButtonControls = 0,
    TiltControls = 1,
    None = 2,
    Steering = 3
};

// None is never a mode in force; the mode switch reads 2 as "step on to the next mode".
enum class enumAccelerationControls : int { Auto = 0, Manual = 1, None = 2 };

class CarControls {
public:
    // Per-car parameters (content). For traffic, m_TurnSpeed is the current speed, m_CarMinSpeed
    // the braking target and m_CarMaxSpeed the cruising speed.
    float m_TurnSpeed = 0;
    float m_CarMinSpeed = 0;
    float m_CarMaxSpeed = 0;
    float m_Accelaration = 0;
    float m_Deccelaration = 0;
    float m_BreakDeccleration = 0;
    float m_MaxCarRollAngle = 0;
    float m_MaxCarPitchAngle = 0;
    float m_LerpSpeed = 0;
    float TurnLimit = 0;

    // Working state of the driving routines (player's car only).
    float m_lerpValueTimeRoll = 0;  // roll blend
    float m_lerpValueTimePitch = 0; // pitch blend
    float TurnDirection = 0;
    float m_MinRollValue = 0;
    float turn = 0;
    int PitchDirection = 1; // +1 after braking (nose dips), -1 while accelerating

    // Upgrade caps: speed in m/s, brakes and handling as the displayed ratings.
    static constexpr float kHandlingRatingScale = 10.0f; // rating of a TurnLimit
    static constexpr float kBrakeRatingScale = 3.0f;     // rating of a m_BreakDeccleration
    float m_CarMaxUpgradableSpeed = 0;
    float m_CarMaxUpgradableBrakes = 0;
    float m_CarMaxUpgradableHandling = 0;

    int m_TotalGears = 4;
    int m_CurrentGear = 1;
    bool m_changingGear = false;
    float lerpValForRpm = 0;

    bool tiltStraight = true; // the short squeal may play on the next hard turn
    float TurnVal = 0;
    float timeCount = 0;
    bool invokeSteerControls = false;

    // The on-screen steering wheel.
    float maximumAngle = 320;
    float wheelSize = 300;
    Vector2 deltaPivot{0, 0};
    float wheelFreeSpeed = 600;
    std::shared_ptr<Texture> wheelTexture;
    float wheelAngle = 0; // positive when turned to the left
    bool wheelBeingHeld = false;
    Rect wheelPosition;        // interface coordinates, origin top left
    Vector2 wheelCenter{0, 0}; // touch coordinates, origin bottom left
    float wheelTempAngle = 0;
    int touchId = -1;

    // A fresh record carrying only the first seventeen fields: traffic copies get their own
    // speeds without touching the template. Gears, wheel and the brake and handling caps are
    // left at their defaults.
    CarControls CopyClass() const;

    // Longitudinal model, once per frame while driving (car_acceleration.cpp).
    void AccelarationControls();
    void CarAccSound();
    void GearShiftSystem();
    void CarRpmRotation();
    void StopSoundAfterTime();

    // Steering modes (car_steering.cpp, car_steering_wheel.cpp).
    void OnTiltSteeringControls(float CustomInputAccX, bool IsCustomInputX);
    void ApplySteeringControls();
    void TurnControls();
    void InitSteeringWheelControl();
    void StearingWheelControl();
};

class Car {
public:
    EnumCarsType m_CarType = EnumCarsType::OTHER;
    GameObject* m_CarFull = nullptr;     // the whole car; its x is its place across the road
    GameObject* m_CarChasis = nullptr;   // the body that leans and pitches
    GameObject* m_TyresParent = nullptr; // wheels 0..3 (1 and 3 mirrored), skid marks 4 and 5
    int m_CarID = 0;
    CarControls m_Controls;
    EnumRoadLane m_CurrentLane = EnumRoadLane::First;
    EnumTrafficMovementStates m_MovementState = EnumTrafficMovementStates::MovingStraight;
    EnumTrafficMovementStates m_MovementPrevState = EnumTrafficMovementStates::MovingStraight;
    float m_LastTimeLaneChange = 0;
    GameObject* m_HeadLights = nullptr;
    std::shared_ptr<Material> m_BrakeLight;
    std::shared_ptr<Material> m_BodyColor;
    std::shared_ptr<AudioClip> m_SoundAccelearate;
    std::shared_ptr<AudioClip> m_Horn;
    int m_CarPrice = 500;
    bool m_CarLocked = true;
    std::vector<int> m_TyresLockedStatus; // one entry per tyre style, 1 when owned
    int m_selectedTyreInd = 0;
    int m_tyresPrice = 200;
    Color m_Color{0, 0, 0, 0};
    std::shared_ptr<Material> m_leftIndicator;
    std::shared_ptr<Material> m_rightIndicator;
    std::shared_ptr<Material> m_HeadLightsMat;
    std::shared_ptr<Material> m_GarageBodyColor;
    EnumRoadLane m_ApprocahingLane = EnumRoadLane::First;
    std::vector<Color> m_TrafficColors;
    float m_Milleage = 0;       // km, longest single run
    int m_CloseCalls = 0;       // most in one run
    float m_TopSpeedDriven = 0; // km/h

    // Spins the four wheels by the game speed in degrees, once per call (not per second).
    void TyreRotation();
};
