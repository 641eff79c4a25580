#include "scene/world_builder.hpp"

#include "platform/physics.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "scene/assets/assets.hpp"
#include "scene/assets/building_models.hpp"
#include "world/road.hpp"
#include "world/seamless_generation_models.hpp"
#include "world/start_menu_anims.hpp"

#include <algorithm>
#include <cmath>

GameObject* ShowPiece(Scene& scene, const std::string& name, const Assets::ModelPiece& piece,
                      Transform* parent) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->mesh = piece.mesh;
    renderer->sharedMaterials = piece.materials;
    renderer->castShadows = piece.castShadows;
    return obj;
}

namespace {
// The camera sits behind and above the car's place (the origin), looking down the road.
constexpr Vector3 kCameraPosition{0, 3.0f, -8.0f};
constexpr float kCameraPitch = 17;
// Traffic appears 50 m ahead of the car: by there the fog has swallowed everything.
// Nearer than this everything is clear, so the roadside buildings are seen coming out of the
// haze.
constexpr float kFogStart = 26;
constexpr float kFogEnd = 57;

// Short pieces travel in sections of several, so a row has fewer objects to move each frame.
constexpr float kSectionLength = 32;
// Scenery is made out to here: even with a section's length less it still starts in the fog.
constexpr float kStripsAhead = kFogEnd + kCameraPosition.z + kSectionLength + 4;
// And from here, out of the camera's view behind it.
constexpr float kStripsBehind = -14;

// The steering keeps a car's centre within 4 m of the middle of the road; the narrowest car is
// 1.7 m wide, so at the edge its side is 4.85 m out, past this line.
constexpr float kFenceReachX = 4.8f;
bool IsPlantStrip(const std::string& name) {
    return name.rfind("Trees", 0) == 0 || name.rfind("Bushes", 0) == 0;
}

// A hidden template section and the row that copies it; the copies keep its tag and collider.
// A section's origin is its front piece, so it wraps only once all its pieces are behind the
// line, out of the camera's view.
void BuildStrip(Scene& scene, const Assets::StripLayout& strip, Transform* world) {
    const int perSection =
        std::max(1, static_cast<int>(std::floor(kSectionLength / strip.spacing)));
    const float back = (perSection - 1) * strip.spacing; // from the front piece to the last

    GameObject* section = scene.CreateGameObject(strip.name + "Piece", world);
    for (int i = 0; i < perSection; ++i)
        ShowPiece(scene, strip.name + "Model", strip.piece, section->transform())
            ->transform()
            ->setLocalPosition({0, 0, -back + i * strip.spacing});
    if (strip.fence) {
        section->setTag("Fence");
        auto* box = section->AddComponent<BoxCollider>();
        // The box reaches in from the rail to where a car held at the road edge touches it.
        const Bounds& bounds = strip.piece.mesh->bounds();
        Vector3 lo = bounds.min(), hi = bounds.max();
        if (bounds.center.x > 0)
            lo.x = std::min(lo.x, kFenceReachX);
        else
            hi.x = std::max(hi.x, -kFenceReachX);
        box->center = (lo + hi) * 0.5f + Vector3(0, 0, -back * 0.5f);
        box->size = (hi - lo) + Vector3(0, 0, back);
    }
    section->SetActive(false);

    GameObject* row = scene.CreateGameObject(strip.name, world);
    row->transform()->setPosition(strip.start + Vector3(0, 0, back));
    auto* generator = row->AddComponent<SeamlessGenerationModels>();
    generator->m_objectToGenerate = section;
    generator->m_ParentTransform = row->transform();
    generator->m_numberOfObjectToGenerate = (strip.count + perSection - 1) / perSection;
    generator->m_SizeOfGeneratedObject = strip.spacing * perSection;
    generator->m_LastPosition = strip.line;
    generator->m_MoveAlongAxis = SeamlessGenerationModels::EnumAixs::Z;
}
} // namespace

GameObject* BuildWorld(Scene& scene) {
    const Assets::WorldMaterials m = Assets::MakeWorldMaterials();
    GameObject* world = scene.CreateGameObject("RoadWorld");
    Transform* parent = world->transform();

    // The surfaces stay put; their textures slide by one repeat per repeat length travelled.
    ShowPiece(scene, "Road", Assets::MakeRoadSurface(m), parent)->AddComponent<Road>()->scaleFactor =
        Assets::RoadLayout::kTextureRepeat;
    // Two ground strips, one each side, whose textures the chosen environment switches.
    for (float side : {-1.0f, 1.0f})
        ShowPiece(scene, side < 0 ? "GroundLeft" : "GroundRight", Assets::MakeGroundSide(m, side),
             parent)
            ->AddComponent<Road>()
            ->scaleFactor = Assets::RoadLayout::kGroundRepeat;
    ShowPiece(scene, "Sky", Assets::MakeSkyDome(m), parent);

    // Trees and bushes belong to the green environment's own scenery.
    for (const Assets::StripLayout& strip :
         Assets::MakeRoadsideStrips(m, kStripsBehind, kStripsAhead))
        if (!IsPlantStrip(strip.name)) BuildStrip(scene, strip, parent);
    return world;
}

void BuildPlantStrips(Scene& scene, const std::vector<std::string>& kinds, Transform* parent) {
    if (kinds.empty()) return;
    Assets::WorldMaterials m;
    m.painted = std::make_shared<Material>("Standard");
    m.painted->setName("Plants");
    m.painted->SetFloat("_Glossiness", 0.1f);
    auto wanted = [&](const std::string& kind) {
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    };
    if (wanted("trees") || wanted("bushes"))
        for (const Assets::StripLayout& strip :
             Assets::MakeRoadsideStrips(m, kStripsBehind, kStripsAhead))
            if ((wanted("trees") && strip.name.rfind("Trees", 0) == 0) ||
                (wanted("bushes") && strip.name.rfind("Bushes", 0) == 0))
                BuildStrip(scene, strip, parent);
    // One plant of the environment at unrelated spacings, near and far on both sides.
    const std::pair<const char*, const char*> plants[] = {
        {"palms", "palm"}, {"cacti", "cactus"}, {"pines", "snowy_pine"}};
    for (const auto& [kind, model] : plants) {
        if (!wanted(kind)) continue;
        const Assets::ModelPiece piece = Assets::MakeBuildingModel(model, 1);
        const std::pair<float, float> rows[] = {{-9.5f, 13}, {-16, 17}, {10, 15}, {17, 19}};
        int i = 0;
        for (const auto& [x, spacing] : rows) {
            Assets::StripLayout s;
            s.name = std::string(kind) + std::to_string(i++);
            s.piece = piece;
            s.start = Vector3(x, 0, kStripsBehind + 3.0f * i);
            s.spacing = spacing;
            s.count = static_cast<int>(std::ceil((kStripsAhead - kStripsBehind) / spacing)) + 1;
            s.line = kStripsBehind;
            BuildStrip(scene, s, parent);
        }
    }
}

Camera* BuildCameraAndLight(Scene& scene) {
    GameObject* cam = scene.CreateGameObject("GamePlayCamera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition(kCameraPosition);
    cam->transform()->setEulerAngles({kCameraPitch, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 1000; // the sky dome lies 480 away
    // The start menu's car and set are its own camera's.
    camera->cullingMask = ~(1u << StartMenuAnims::kMenuCarLayer);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Assets::kSkyHorizonColor;

    // The far road melts into the sky before the line where traffic and scenery appear.
    RenderSettings::fog = true;
    RenderSettings::fogColor = Assets::kSkyHorizonColor;
    RenderSettings::fogStartDistance = kFogStart;
    RenderSettings::fogEndDistance = kFogEnd;
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.5f, 1);

    // From behind and to the left: the car's back, which the camera sees, is in the light.
    GameObject* sun = scene.CreateGameObject("Sun");
    sun->transform()->setEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    light->color = Color(1.0f, 0.97f, 0.9f, 1);
    light->shadows = true;
    return camera;
}
