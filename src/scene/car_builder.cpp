// Builds the player's car objects. The meshes are plain boxes until the car models arrive; the
// layout (which object is which child) is what the driving code relies on.
#include "scene/car_builder.hpp"

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"

#include <array>
#include <cmath>

namespace {

constexpr float kWheelRadius = 0.34f;
constexpr float kWheelWidth = 0.24f;
constexpr float kSkidMarkWidth = 0.22f;
constexpr float kColliderBelowGround = 0.3f;

// A box of `size` around `center`, with outward normals and front faces wound as the renderer
// expects.
std::shared_ptr<Mesh> BoxMesh(Vector3 size, Vector3 center = Vector3(0, 0, 0)) {
    const Vector3 h = size * 0.5f;
    // Per face: the outward normal and two axes whose cross product is that normal.
    const std::array<std::array<Vector3, 3>, 6> faces = {{
        {Vector3(0, 0, 1), Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {Vector3(0, 0, -1), Vector3(0, 1, 0), Vector3(1, 0, 0)},
        {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {Vector3(-1, 0, 0), Vector3(0, 0, 1), Vector3(0, 1, 0)},
        {Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(0, 0, 1)},
    }};
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> triangles;
    for (const auto& [n, u, v] : faces) {
        auto base = static_cast<std::uint32_t>(vertices.size());
        const Vector3 c = center + n * h;
        const Vector3 du = u * h, dv = v * h;
        vertices.insert(vertices.end(), {c - du - dv, c + du - dv, c + du + dv, c - du + dv});
        normals.insert(normals.end(), 4, n);
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uv));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* Part(Scene& scene, const std::string& name, Transform* parent, Vector3 localPosition,
                 std::shared_ptr<Mesh> mesh = nullptr,
                 std::shared_ptr<Material> material = nullptr) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->transform()->setLocalPosition(localPosition);
    if (mesh) {
        auto* renderer = obj->AddComponent<MeshRenderer>();
        renderer->mesh = std::move(mesh);
        renderer->setSharedMaterial(std::move(material));
    }
    return obj;
}

std::shared_ptr<Material> Paint(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>();
    m->setName(name);
    m->SetColor("_Color", c);
    return m;
}

// A plain steering wheel: rim, hub and three spokes on a transparent square.
std::shared_ptr<Texture2D> SteeringWheelTexture() {
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->setWrapMode(TextureWrapMode::Clamp);
    const Color rim(0.12f, 0.12f, 0.13f, 1), hub(0.3f, 0.3f, 0.32f, 1);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = x - c, dy = y - c, r = std::sqrt(dx * dx + dy * dy) / c;
            // Spokes to the left, to the right and down (row 0 is the bottom).
            bool spoke = r < 0.85f && (std::fabs(dy) < 5 || (dy < 0 && std::fabs(dx) < 5));
            if (r > 0.78f && r <= 1.0f)
                tex->SetPixel(x, y, rim);
            else if (r < 0.22f || spoke)
                tex->SetPixel(x, y, hub);
        }
    }
    tex->Apply();
    return tex;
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

// Wheels 0 and 1 at the front, 2 and 3 at the rear; 1 and 3 on the right, turned to face out.
void BuildWheels(Scene& scene, Transform* tyres, const Vector3& size) {
    auto wheelMesh = BoxMesh(Vector3(kWheelWidth, kWheelRadius * 2, kWheelRadius * 2));
    auto rubber = Paint("Tyre", Color(0.08f, 0.08f, 0.08f, 1));
    const float x = size.x * 0.5f - kWheelWidth * 0.5f;
    const float z = size.z * 0.5f - kWheelRadius * 1.6f;
    const std::array<Vector3, 4> places = {
        Vector3(-x, kWheelRadius, z), Vector3(x, kWheelRadius, z), Vector3(-x, kWheelRadius, -z),
        Vector3(x, kWheelRadius, -z)};
    const char* names[] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Part(scene, names[i], tyres, places[i], wheelMesh, rubber);
        if (i % 2 == 1) wheel->transform()->setLocalEulerAngles(Vector3(0, 180, 0));
    }
    // The marks grow backward from their pivot as their length (z scale) grows.
    auto markMesh = BoxMesh(Vector3(kSkidMarkWidth, 0.01f, 1), Vector3(0, 0, -0.5f));
    auto markPaint = Paint("SkidMark", Color(0.05f, 0.05f, 0.05f, 0.85f));
    for (int i = 0; i < 2; ++i) {
        Vector3 under = places[2 + i];
        GameObject* mark = Part(scene, i == 0 ? "SkidMarkLeft" : "SkidMarkRight", tyres,
                                Vector3(under.x, 0.1f, under.z), markMesh, markPaint);
        mark->transform()->setLocalScale(Vector3(1, 1, 0.01f));
        mark->SetActive(false);
    }
}

GameObject* BuildHeadLights(Scene& scene, Transform* chassis, const Vector3& size) {
    GameObject* lights = Part(scene, "HeadLights", chassis, Vector3(0, 0, 0));
    auto beamMesh = BoxMesh(Vector3(0.5f, 0.3f, 6.0f), Vector3(0, 0, 3.0f));
    auto beam = Paint("HeadLightBeam", Color(1, 0.96f, 0.8f, 0.25f));
    beam->setTransparent(true);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* lamp =
            Part(scene, side < 0 ? "BeamLeft" : "BeamRight", lights->transform(),
                 Vector3(side * size.x * 0.32f, size.y * 0.42f, size.z * 0.5f), beamMesh, beam);
        auto* light = lamp->AddComponent<Light>();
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
                                    Transform* parent) {
    auto car = std::make_shared<Car>();
    const Vector3 size = content.size;

    GameObject* full = scene.CreateGameObject(content.name, parent);
    full->setTag("Player");
    // The box reaches a little below the ground: traffic senses the car with rays cast at
    // ground level, which would only graze a box standing on it.
    auto* collider = full->AddComponent<BoxCollider>();
    collider->size = Vector3(size.x, size.y + kColliderBelowGround, size.z);
    collider->center = Vector3(0, (size.y - kColliderBelowGround) * 0.5f, 0);

    // The chassis carries the body renderer itself (the menus swap its material).
    auto body = Paint("Body", content.color);
    body->SetColor("_NewColor", content.color);
    body->SetFloat("_StripPointZMin", -size.z);
    body->SetFloat("_StripPointZMax", -size.z);
    const float bodyHeight = size.y * 0.55f;
    GameObject* chassis = Part(scene, "Chassis", full->transform(), Vector3(0, 0, 0),
                               BoxMesh(Vector3(size.x, bodyHeight, size.z),
                                       Vector3(0, kWheelRadius * 0.6f + bodyHeight * 0.5f, 0)),
                               body);
    Part(scene, "Cabin", chassis->transform(), Vector3(0, 0, 0),
         BoxMesh(Vector3(size.x * 0.86f, size.y - bodyHeight - kWheelRadius * 0.3f, size.z * 0.5f),
                 Vector3(0, size.y - (size.y - bodyHeight - kWheelRadius * 0.3f) * 0.5f,
                         -size.z * 0.05f)),
         Paint("Glass", Color(0.15f, 0.2f, 0.26f, 1)));

    auto brake = Paint("BrakeLight", Color(0.45f, 0.02f, 0.02f, 1));
    brake->EnableKeyword("_EMISSION");
    brake->SetColor("_EmissionColor", Color::black());
    Part(scene, "BrakeLights", chassis->transform(),
         Vector3(0, kWheelRadius * 0.6f + bodyHeight * 0.75f, -size.z * 0.5f),
         BoxMesh(Vector3(size.x * 0.9f, 0.12f, 0.04f)), brake);
    GameObject* headLights = BuildHeadLights(scene, chassis->transform(), size);

    GameObject* tyres = Part(scene, "Tyres", full->transform(), Vector3(0, 0, 0));
    BuildWheels(scene, tyres->transform(), size);

    car->m_CarType = content.type;
    car->m_CarFull = full;
    car->m_CarChasis = chassis;
    car->m_TyresParent = tyres;
    car->m_CarID = carId;
    FillControls(car->m_Controls, content);
    car->m_HeadLights = headLights;
    car->m_BrakeLight = brake;
    car->m_BodyColor = body;
    car->m_GarageBodyColor = Paint("GarageBody", content.color);
    car->m_CarPrice = content.price;
    car->m_CarLocked = content.locked;
    car->m_TyresLockedStatus.assign(static_cast<size_t>(content.tyre_styles), 0);
    car->m_TyresLockedStatus[0] = 1; // every car comes with its first tyres
    car->m_tyresPrice = content.tyres_price;
    car->m_Color = content.color;
    car->m_Controls.wheelTexture = SteeringWheelTexture();

    full->SetActive(false);
    return car;
}

std::vector<std::shared_ptr<Car>> BuildPlayerCars(Scene& scene, const std::vector<CarContent>& cars,
                                                  Transform* parent) {
    std::vector<std::shared_ptr<Car>> out;
    for (size_t i = 0; i < cars.size(); ++i)
        out.push_back(BuildPlayerCar(scene, cars[i], static_cast<int>(i), parent));
    return out;
}
