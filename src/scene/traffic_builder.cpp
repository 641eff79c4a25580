// Builds the traffic templates from the generated car models.
#include "scene/traffic_builder.hpp"

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "scene/assets/car_models.hpp"
#include "traffic/traffic_manager.hpp"

namespace {

constexpr float kColliderBelowGround = 0.3f;
constexpr float kCloseCallHeight = 1.0f;
constexpr float kCloseCallLift = 0.1f;

// A null mesh gives an empty holder without a renderer, which is how the wheels, the beams and the
// close-call zone get their parent objects.
GameObject* Part(Scene& scene, const std::string& name, Transform* parent,
                 std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials,
                 Vector3 at = Vector3(0, 0, 0)) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->transform()->setLocalPosition(at);
    if (mesh) {
        auto* renderer = obj->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        renderer->sharedMaterials = std::move(materials);
    }
    return obj;
}

// Works on a copy of the shared indicator material, so one lamp's glow can differ from another's.
std::shared_ptr<Material> IndicatorLamp(const Assets::CarMaterials& shared, const Color& glow) {
    auto lamp = Material::Instantiate(shared.indicator);
    lamp->SetColor("_EmissionColor", glow);
    return lamp;
}

// Lenses that shine: oncoming cars drive with their lights on.
std::shared_ptr<Material> LitHeadlamps(const Assets::CarMaterials& shared) {
    auto lit = Material::Instantiate(shared.lamps);
    lit->SetColor("_EmissionColor", Color(1.0f, 0.97f, 0.86f, 1));
    return lit;
}

} // namespace

// The order of the Part calls on the root is the child numbering the traffic code relies on, so a
// new part belongs after the close-call zone.
std::shared_ptr<Car> BuildTrafficTemplate(Scene& scene, const TrafficCarContent& content,
                                          bool oncoming, Transform* parent) {
    // Made on the first call and shared by later templates. The paint, the brake light and the two
    // indicators are made per template instead, because the car's record hands them out.
    static const Assets::CarMaterials shared = Assets::MakeCarMaterials(Color::white());
    static const std::shared_ptr<Material> litLamps = LitHeadlamps(shared);
    const Assets::CarModelParts model = Assets::SharedCarModel(content.type, content.size);
    const Vector3 size = model.size;

    GameObject* root = scene.CreateGameObject(content.name, parent);
    if (!oncoming) root->setTag("Traffic"); // oncoming copies are tagged as they are made
    auto* collider = root->AddComponent<BoxCollider>();
    // The box grows downward while its top stays at the roof: a height of 1.45 gives a box 1.75
    // high centred at 0.575, so it spans -0.3 to 1.45.
    collider->size = Vector3(size.x, size.y + kColliderBelowGround, size.z);
    collider->center = Vector3(0, (size.y - kColliderBelowGround) * 0.5f, 0);

    // The template wears the first colour, so the list must not be empty; the content reader
    // refuses an empty one.
    auto paint = Assets::MakeCarPaint("TrafficBody", content.colors.front());
    Part(scene, "Body", root->transform(), model.body,
         {paint, shared.trim, shared.glass, content.headlights ? litLamps : shared.lamps});

    GameObject* wheels = Part(scene, "Wheels", root->transform(), nullptr, {});
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Part(scene, "Wheel" + std::to_string(i), wheels->transform(),
                                 model.wheel, {shared.tyre, shared.rim}, model.wheelPositions[i]);
        // Wheels 1 and 3 are turned half round, so a single wheel mesh can face either way.
        if (i % 2 == 1) wheel->transform()->setLocalEulerAngles(Vector3(0, 180, 0));
    }

    auto brake = Material::Instantiate(shared.brakeLight);
    Part(scene, "BrakeLights", root->transform(), model.brakeLights, {brake});

    GameObject* beams = Part(scene, "HeadLights", root->transform(), nullptr, {});
    for (int i = 0; i < 2; ++i) {
        GameObject* beam = Part(scene, i == 0 ? "BeamLeft" : "BeamRight", beams->transform(),
                                model.headlightBeam, {shared.beam}, model.headlightPositions[i]);
        beam->GetComponent<MeshRenderer>()->castShadows = false;
    }
    // Hidden rather than left out when the lights are off, so the indicators and the zone keep
    // their places as children 4, 5 and 6.
    beams->SetActive(content.headlights);

    auto left = IndicatorLamp(shared, Assets::kIndicatorOn);
    auto right = IndicatorLamp(shared, content.right_indicator_color);
    Part(scene, "IndicatorLeft", root->transform(), model.indicatorLeft, {left});
    Part(scene, "IndicatorRight", root->transform(), model.indicatorRight, {right});

    // Just off the end that passes the player last, so that the pass is over before the car
    // leaves the road behind the player; clear of the car's own box, which it never touches.
    GameObject* zone = Part(scene, "CloseCall", root->transform(), nullptr, {});
    zone->setTag("CloseCall");
    auto* box = zone->AddComponent<BoxCollider>();
    box->size = Vector3(size.x + 2 * kCloseCallSideReach, kCloseCallHeight, kCloseCallDepth);
    // For a car 4.4 long this is 2.2 + 0.05 + 0.5 = 2.75, so the zone runs from 2.25 to 3.25 along
    // the road: ahead of an oncoming car, behind one going our way.
    const float off = size.z * 0.5f + kCloseCallGap + kCloseCallDepth * 0.5f;
    box->center = Vector3(0, kCloseCallLift + kCloseCallHeight * 0.5f, oncoming ? off : -off);

    auto car = std::make_shared<Car>();
    car->m_CarType = content.type;
    car->m_CarFull = root;
    // The entry speed goes into m_TurnSpeed, whatever the name suggests.
    car->m_Controls.m_TurnSpeed = content.start_speed;
    // A same-way car read from the file carries the default of 20 here, as its fields have no
    // cruise_speed.
    car->m_Controls.m_CarMaxSpeed = content.cruise_speed;
    car->m_Controls.m_Accelaration = content.acceleration;
    car->m_Controls.m_BreakDeccleration = content.brake_deceleration;
    // These are the same material objects the renderers hold, so a change made through the record
    // shows on the template.
    car->m_BodyColor = paint;
    car->m_BrakeLight = brake;
    car->m_leftIndicator = left;
    car->m_rightIndicator = right;
    car->m_TrafficColors = content.colors;
    root->SetActive(false);
    return car;
}

void BuildTraffic(Scene& scene, const TrafficContent& content, TrafficManager& traffic) {
    Transform* parent = scene.CreateGameObject("TrafficTemplates")->transform();
    // Emptied first, so the lists end up with this content's templates alone: same-way cars on the
    // left, oncoming cars on the right.
    traffic.m_TrafficCarsListLeft.clear();
    traffic.m_TrafficCarsListRight.clear();
    for (const TrafficCarContent& car : content.same_way)
        traffic.m_TrafficCarsListLeft.push_back(BuildTrafficTemplate(scene, car, false, parent));
    for (const TrafficCarContent& car : content.oncoming)
        traffic.m_TrafficCarsListRight.push_back(BuildTrafficTemplate(scene, car, true, parent));
}
