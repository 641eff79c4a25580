// Builds the player's car objects from the generated models. The layout (which object is which
// child) is what the driving code relies on: the chassis leans and pitches with the body, its
// lights and beams; the wheel group holds wheels 0-3 and the skid marks 4 and 5.
#include "scene/car_builder.hpp"
#include "scene/assets/pixel_image.hpp"

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "scene/assets/car_models.hpp"
#include "scene/assets/ui_textures.hpp"

#include <array>

namespace {

constexpr float kColliderBelowGround = 0.3f;
constexpr float kSkidMarkStartLength = 0.01f;

GameObject* Part(Scene& scene, const std::string& name, Transform* parent, Vector3 localPosition,
                 std::shared_ptr<Mesh> mesh = nullptr,
                 std::vector<std::shared_ptr<Material>> materials = {}) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->transform()->setLocalPosition(localPosition);
    if (mesh) {
        auto* renderer = obj->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        renderer->sharedMaterials = std::move(materials);
    }
    return obj;
}

void FillControls(CarControls& c, const CarContent& content) {
    c.m_TurnSpeed = content.turn_speed;
    c.m_CarMinSpeed = content.min_speed;
    c.m_CarMaxSpeed = content.max_speed;
    c.m_Accelaration = content.acceleration;
    c.m_Deccelaration = content.deceleration;
    c.m_BreakDeccleration = content.brake_deceleration;
    c.m_MaxCarRollAngle = content.max_roll_angle;
    c.m_MaxCarPitchAngle = content.max_pitch_angle;
    c.m_LerpSpeed = content.lerp_speed;
    c.TurnLimit = content.turn_limit;
    c.m_TotalGears = content.total_gears;
    c.m_CarMaxUpgradableSpeed = content.max_upgradable_speed;
    c.m_CarMaxUpgradableBrakes = content.max_upgradable_brakes;
    c.m_CarMaxUpgradableHandling = content.max_upgradable_handling;
}

// Wheels 0 and 1 at the front, 2 and 3 at the rear; 1 and 3 on the right, turned so their rims
// face out. Each is a slot holding its tyre as its only child, so a tyre can be swapped without
// moving the slot the driving code spins. The skid marks follow, under the rear wheels, hidden
// until a skid lays them.
void BuildWheels(Scene& scene, Transform* tyres, const Assets::CarModelParts& model,
                 const Assets::CarMaterials& shared, const TyreFamily* family) {
    const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    for (int i = 0; i < 4; ++i) {
        GameObject* slot = Part(scene, names[i], tyres, model.wheelPositions[i]);
        if (i % 2 == 1) slot->transform()->setLocalEulerAngles(Vector3(0, 180, 0));
        if (family && family->models && family->models->transform()->childCount() > 0) {
            slot->transform()->setLocalScale(Vector3(model.wheelWidth / family->width,
                                                     model.wheelRadius / family->radius,
                                                     model.wheelRadius / family->radius));
            GameObject* tyre =
                scene.Instantiate(family->models->transform()->GetChild(0)->gameObject());
            tyre->transform()->SetParent(slot->transform(), false);
            tyre->SetActive(true);
        } else {
            Part(scene, "Tyre", slot->transform(), Vector3(0, 0, 0), model.wheel,
                 {shared.tyre, shared.rim});
        }
    }
    for (int i = 0; i < 2; ++i) {
        const Vector3 under = model.wheelPositions[2 + i];
        GameObject* mark = Part(scene, i == 0 ? "SkidMarkLeft" : "SkidMarkRight", tyres,
                                Vector3(under.x, Assets::kSkidMarkHeight, under.z), model.skidMark,
                                {shared.skidMark});
        mark->GetComponent<MeshRenderer>()->castShadows = false;
        mark->transform()->setLocalScale(Vector3(1, 1, kSkidMarkStartLength));
        mark->SetActive(false);
    }
}

// The beams shown while the horn is held, each with a spot light that lights the road ahead.
GameObject* BuildHeadLights(Scene& scene, Transform* chassis, const Assets::CarModelParts& model,
                            const Assets::CarMaterials& shared) {
    GameObject* lights = Part(scene, "HeadLights", chassis, Vector3(0, 0, 0));
    for (int i = 0; i < 2; ++i) {
        GameObject* beam = Part(scene, i == 0 ? "BeamLeft" : "BeamRight", lights->transform(),
                                model.headlightPositions[i], model.headlightBeam, {shared.beam});
        beam->GetComponent<MeshRenderer>()->castShadows = false;
        auto* light = beam->AddComponent<Light>();
        light->type = LightType::Spot;
        light->color = Color(1, 0.96f, 0.85f, 1);
        light->intensity = 2.0f;
        light->range = 25.0f;
        light->spotAngle = 40.0f;
    }
    lights->SetActive(false);
    return lights;
}

} // namespace

std::shared_ptr<Car> BuildPlayerCar(Scene& scene, const CarContent& content, int carId,
                                    Transform* parent, const Assets::CarMaterials& shared,
                                    std::shared_ptr<Texture> steeringWheel,
                                    const TyreFamilies* tyres) {
    auto car = std::make_shared<Car>();
    const Assets::CarModelParts model = Assets::SharedCarModel(content.type, content.size);
    const Vector3 size = model.size;

    GameObject* full = scene.CreateGameObject(content.name, parent);
    full->setTag("Player");
    // The box reaches a little below the ground: traffic senses the car with rays cast at
    // ground level, which would only graze a box standing on it.
    auto* collider = full->AddComponent<BoxCollider>();
    collider->size = Vector3(size.x, size.y + kColliderBelowGround, size.z);
    collider->center = Vector3(0, (size.y - kColliderBelowGround) * 0.5f, 0);

    // The chassis carries the body renderer itself, paint first (the menus swap that material).
    auto body = Assets::MakeCarPaint("Body", content.color);
    body->SetColor("_NewColor", content.color);
    body->SetFloat("_StripPointZMin", -size.z);
    body->SetFloat("_StripPointZMax", -size.z);
    GameObject* chassis = Part(scene, "Chassis", full->transform(), Vector3(0, 0, 0), model.body,
                               {body, shared.trim, shared.glass, shared.lamps});

    // Lights of the car's own: braking or blinking one car lights no other.
    auto brake = Material::Instantiate(shared.brakeLight);
    auto left = Material::Instantiate(shared.indicator);
    auto right = Material::Instantiate(shared.indicator);
    Part(scene, "BrakeLights", chassis->transform(), Vector3(0, 0, 0), model.brakeLights, {brake});
    Part(scene, "IndicatorLeft", chassis->transform(), Vector3(0, 0, 0), model.indicatorLeft,
         {left});
    Part(scene, "IndicatorRight", chassis->transform(), Vector3(0, 0, 0), model.indicatorRight,
         {right});
    GameObject* headLights = BuildHeadLights(scene, chassis->transform(), model, shared);

    GameObject* wheels = Part(scene, "Tyres", full->transform(), Vector3(0, 0, 0));
    BuildWheels(scene, wheels->transform(), model, shared,
                tyres ? tyres->For(content.type) : nullptr);

    car->m_CarType = content.type;
    car->m_CarFull = full;
    car->m_CarChasis = chassis;
    car->m_TyresParent = wheels;
    car->m_CarID = carId;
    FillControls(car->m_Controls, content);
    car->m_HeadLights = headLights;
    car->m_BrakeLight = brake;
    car->m_BodyColor = body;
    car->m_GarageBodyColor = Assets::MakeCarPaint("GarageBody", content.color);
    car->m_leftIndicator = left;
    car->m_rightIndicator = right;
    car->m_HeadLightsMat = shared.lamps;
    car->m_CarPrice = content.price;
    car->m_CarLocked = content.locked;
    car->m_TyresLockedStatus.assign(static_cast<size_t>(content.tyre_styles), 0);
    car->m_TyresLockedStatus[0] = 1; // every car comes with its first tyres
    car->m_tyresPrice = content.tyres_price;
    car->m_Color = content.color;
    car->m_Controls.wheelTexture = std::move(steeringWheel);

    full->SetActive(false);
    return car;
}

std::vector<std::shared_ptr<Car>> BuildPlayerCars(Scene& scene, const std::vector<CarContent>& cars,
                                                  Transform* parent, const TyreFamilies* tyres) {
    const Assets::CarMaterials shared = Assets::MakeCarMaterials(Color::white());
    // One picture serves every car's on-screen wheel.
    const std::shared_ptr<Texture> wheel = Assets::PixelImage::Later(
        "SteeringWheel", 256, 256, TextureWrapMode::Clamp, false, Assets::MakeSteeringWheelTexture);
    std::vector<std::shared_ptr<Car>> out;
    for (size_t i = 0; i < cars.size(); ++i)
        out.push_back(
            BuildPlayerCar(scene, cars[i], static_cast<int>(i), parent, shared, wheel, tyres));
    return out;
}

const TyreFamily* TyreFamilies::For(EnumCarsType type) const {
    switch (type) {
    case EnumCarsType::SEDAN:
        return &sedan;
    case EnumCarsType::HATCH_BACK:
        return &hatchBack;
    case EnumCarsType::JEEP:
        return &jeep;
    case EnumCarsType::OFF_ROAD:
        return &offRoad;
    default:
        return nullptr;
    }
}

TyreFamilies BuildTyreFamilies(Scene& scene, Transform* parent, int styles) {
    const Assets::CarMaterials materials = Assets::MakeCarMaterials(Color::white());
    std::vector<std::shared_ptr<Material>> rims;
    for (int s = 0; s < styles; ++s)
        rims.push_back(Assets::MakeRimMaterial(s));
    auto family = [&](const std::string& name, float radius, float width, bool knobbly) {
        TyreFamily f{scene.CreateGameObject(name, parent), radius, width, knobbly};
        for (int s = 0; s < styles; ++s)
            Part(scene, name + std::to_string(s), f.models->transform(), Vector3(0, 0, 0),
                 Assets::MakeWheelMesh(radius, width, s, knobbly),
                 {materials.tyre, rims[static_cast<size_t>(s)]});
        for (Transform* t : f.models->transform()->children())
            t->gameObject()->SetActive(false);
        return f;
    };
    TyreFamilies out;
    out.sedan = family("SedanWheels", 0.33f, 0.22f, false);
    out.hatchBack = family("HatchBackWheels", 0.31f, 0.2f, false);
    out.jeep = family("JeepWheels", 0.38f, 0.26f, false);
    out.offRoad = family("OffRoadWheels", 0.42f, 0.3f, true);
    out.skidMark =
        Part(scene, "SkidMark", parent, Vector3(0, 0, 0),
             Assets::MakeSkidMarkMesh(0.22f, Assets::kSkidMarkHeight), {materials.skidMark});
    out.skidMark->GetComponent<MeshRenderer>()->castShadows = false;
    out.skidMark->transform()->setLocalScale(Vector3(1, 1, kSkidMarkStartLength));
    out.skidMark->SetActive(false);
    return out;
}
