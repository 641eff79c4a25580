#include "scene/start_menu_set.hpp"

#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "platform/ui.hpp"
#include "player_car/car.hpp"
#include "scene/assets/mesh_builder.hpp"
#include "scene/assets/road_layout.hpp"
#include "scene/assets/world_models.hpp"
#include "scene/view_anchor.hpp"
#include "world/environment_manager.hpp"
#include "world/road.hpp"
#include "world/start_menu_anims.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Far below the road world, so neither camera ever sees the other's set.
constexpr Vector3 kSetPlace{0, -400, 0};
// Banner pieces: enough of them to reach from the wrap line to the right edge of any screen.
constexpr int kBannerPieces = 8;
constexpr float kBannerWidth = 600, kBannerHeight = 64;
// Interface units per second.
constexpr float kBannerSpeed = 110;
// Canvas units from the top of the screen to the banner's top edge.
constexpr float kBannerTop = 236;

GameObject* Solid(Scene& scene, const std::string& name, Transform* parent,
                  std::shared_ptr<Mesh> mesh, std::vector<std::shared_ptr<Material>> materials) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->setLayer(StartMenuAnims::kMenuCarLayer);
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterials = std::move(materials);
    renderer->castShadows = false;
    return obj;
}

// A dark floor either side of the road; and a wall far behind fading from a warm horizon to a
// night blue, with a skyline of lit windows against it.
std::shared_ptr<Mesh> Floor() {
    Assets::MeshBuilder b;
    b.SetColor(Color(0.09f, 0.1f, 0.13f, 1));
    for (float s : {-1.0f, 1.0f})
        b.Box(Vector3(s * 30.4f, -0.06f, 0), Vector3(50, 0.1f, 50));
    return b.Build("StartMenuFloor");
}

std::shared_ptr<Mesh> Backdrop() {
    Assets::MeshBuilder b(2);
    const Color bands[] = {Color(0.95f, 0.5f, 0.25f, 1), Color(0.7f, 0.3f, 0.35f, 1),
                           Color(0.32f, 0.18f, 0.38f, 1), Color(0.12f, 0.1f, 0.25f, 1),
                           Color(0.05f, 0.06f, 0.14f, 1)};
    // Behind the car as the camera sees it, nearer than where the fog starts.
    const float z = -24, heights[] = {0, 2.5f, 6, 10, 15, 30};
    for (int i = 0; i < 5; ++i) {
        b.SetColor(bands[i]);
        b.Quad({Vector3(-120, heights[i], z), Vector3(120, heights[i], z),
                Vector3(120, heights[i + 1], z), Vector3(-120, heights[i + 1], z)},
               Vector3(0, 0, 1));
    }
    // Skyline blocks against the glow, with lit windows.
    for (int i = 0; i < 30; ++i) {
        const float x = -45 + i * 3.0f;
        const float h = 1.5f + std::fmod(i * 37.0f, 5.0f);
        b.UseSubMesh(0);
        b.SetColor(Color(0.04f, 0.04f, 0.07f, 1));
        b.Box(Vector3(x, h / 2, z + 1), Vector3(2.6f, h, 0.5f));
        b.UseSubMesh(1);
        b.SetColor(Color(1, 0.8f, 0.45f, 1));
        for (float y = 0.6f; y < h - 0.4f; y += 0.9f)
            b.Quad({Vector3(x - 0.6f, y, z + 1.3f), Vector3(x - 0.2f, y, z + 1.3f),
                    Vector3(x - 0.2f, y + 0.35f, z + 1.3f), Vector3(x - 0.6f, y + 0.35f, z + 1.3f)},
                   Vector3(0, 0, 1));
    }
    return b.Build("StartMenuBackdrop");
}

void AddLight(Scene& scene, Transform* parent, const std::string& name, LightType type,
              Vector3 position, Vector3 euler, Color color, float intensity) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->transform()->setLocalPosition(position);
    obj->transform()->setLocalEulerAngles(euler);
    auto* light = obj->AddComponent<Light>();
    light->type = type;
    light->color = color;
    light->intensity = intensity;
    light->range = 30;
    light->spotAngle = 60;
}

// The banner: pieces side by side along the top of the start screen, each a dark strip with
// the game's name and a stripe, scrolling left without end.
std::vector<RectTransform*> Banner(Scene& scene, GameObject* startScreen) {
    std::vector<RectTransform*> pieces;
    if (!startScreen) return pieces;
    GameObject* strip = CreateUIObject(scene, "StencilBanner", startScreen->transform());
    auto* stripRect = static_cast<RectTransform*>(strip->transform());
    stripRect->setAnchorMin({0, 1});
    stripRect->setAnchorMax({1, 1});
    stripRect->setPivot({0, 1});
    stripRect->setSizeDelta({0, kBannerHeight});
    stripRect->setAnchoredPosition({0, -kBannerTop}); // below the logo and the wallet
    strip->transform()->SetAsFirstSibling();          // under the logo and the buttons
    for (int k = 0; k < kBannerPieces; ++k) {
        GameObject* piece = CreateUIObject(scene, "Piece" + std::to_string(k), strip->transform());
        auto* rect = static_cast<RectTransform*>(piece->transform());
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({0, 1});
        rect->setPivot({0, 0.5f});
        rect->setSizeDelta({kBannerWidth, 0});
        rect->setAnchoredPosition({0, 0});
        auto* back = piece->AddComponent<Image>();
        back->color = k % 2 ? Color(0.9f, 0.2f, 0.15f, 0.9f) : Color(0.05f, 0.06f, 0.1f, 0.85f);
        back->raycastTarget = false;
        GameObject* label = CreateUIObject(scene, "Label", piece->transform());
        auto* labelRect = static_cast<RectTransform*>(label->transform());
        labelRect->setAnchorMin({0, 0});
        labelRect->setAnchorMax({1, 1});
        labelRect->setSizeDelta({0, 0});
        auto* text = label->AddComponent<Text>();
        text->text = k % 2 ? "ENDLESS TRAFFIC" : "LANE RUSH";
        text->fontSize = 40;
        text->bold = true;
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color(1, 1, 1, 0.95f);
        text->raycastTarget = false;
        pieces.push_back(rect);
    }
    return pieces;
}

// The board of the menu car's records: three lines of white on a dark glass plate with an
// orange edge, hung in front of the set's camera against the bottom left of the view, beside
// the column of round buttons and level with the Play button, so it reads under the car on any
// screen shape.
TextMesh* StatisticsBoard(Scene& scene, GameObject* camera) {
    // Near the lens, so the bottom of the view there is still above the road and nothing of
    // the set stands in front of it. World units for one pixel of a 720-pixel-high view there:
    constexpr float kDistance = 2;
    const Camera* view = camera->GetComponent<Camera>();
    const float px = 2 * kDistance * std::tan(view->fieldOfView * 0.5f * Mathf::Deg2Rad) / 720;
    const float left = 175 * px, width = 344 * px, height = 104 * px, edge = 6 * px;

    GameObject* board = scene.CreateGameObject("CarStatistics", camera->transform());
    board->setLayer(StartMenuAnims::kMenuCarLayer);
    auto* anchor = board->AddComponent<ViewAnchor>();
    anchor->viewport = {0, 28.0f / 720};
    anchor->distance = kDistance;

    Assets::MeshBuilder b(2);
    const float right = left + width, z = 0.01f; // just behind the words
    b.SetColor(Color(0.03f, 0.04f, 0.09f, 0.78f));
    b.Quad({Vector3(left, 0, z), Vector3(right, 0, z), Vector3(right, height, z),
            Vector3(left, height, z)},
           Vector3(0, 0, -1));
    b.UseSubMesh(1);
    b.SetColor(Color(1, 0.58f, 0.12f, 1));
    b.Quad({Vector3(left, 0, z / 2), Vector3(left + edge, 0, z / 2),
            Vector3(left + edge, height, z / 2), Vector3(left, height, z / 2)},
           Vector3(0, 0, -1));
    auto glass = std::make_shared<Material>("Unlit");
    glass->setName("StatisticsGlass");
    glass->setTransparent(true);
    auto accent = std::make_shared<Material>("Unlit");
    accent->setName("StatisticsEdge");
    Solid(scene, "Plate", board->transform(), b.Build("StatisticsBoard"), {glass, accent});

    GameObject* words = scene.CreateGameObject("Text", board->transform());
    words->setLayer(StartMenuAnims::kMenuCarLayer);
    words->transform()->setLocalPosition(Vector3(left + edge + 16 * px, height - 15 * px, 0));
    auto* text = words->AddComponent<TextMesh>();
    text->characterSize = 19 * px;
    text->anchor = TextAnchor::UpperLeft;
    text->alignment = TextAlignment::Left;
    text->lineSpacing = 1.1f;
    text->bold = true;
    text->color = Color(1, 1, 1, 1);
    return text;
}

// Half the length of the longest car body, in the body mesh's own units: the sweep runs from
// just ahead of every car to just behind it.
float LongestHalfLength(const std::vector<std::shared_ptr<Car>>& cars) {
    float half = 2.4f;
    for (const auto& car : cars) {
        const auto* body =
            car && car->m_CarChasis ? car->m_CarChasis->GetComponent<MeshRenderer>() : nullptr;
        if (body && body->mesh)
            half = std::max({half, body->mesh->bounds().max().z, -body->mesh->bounds().min().z});
    }
    return half;
}
} // namespace

StartMenuSet BuildStartMenuSet(Scene& scene, EnvironmentManager& environments,
                               GameObject* startScreen,
                               const std::vector<std::shared_ptr<Car>>& cars) {
    StartMenuSet set;
    set.root = scene.CreateGameObject("StartMenuSet");
    set.root->transform()->setPosition(kSetPlace);
    Transform* root = set.root->transform();
    environments.m_StartingMEnuEnvir = set.root;

    // The road: the world's asphalt on a material of its own, which the animation rolls.
    std::shared_ptr<Material> asphalt;
    if (GameObject* road = environments.m_Road)
        if (auto* r = road->GetComponent<MeshRenderer>())
            asphalt = Material::Instantiate(r->sharedMaterial());
    Assets::WorldMaterials m;
    m.road = asphalt ? asphalt : std::make_shared<Material>();
    const Assets::ModelPiece road = Assets::MakeRoadSurface(m, -24, 20);
    GameObject* menuRoad = Solid(scene, "MenuRoad", root, road.mesh, road.materials);

    // The backdrop glows of itself.
    auto glow = std::make_shared<Material>("Unlit");
    glow->setName("StartMenuBackdrop");
    Solid(scene, "Backdrop", root, Backdrop(), {glow, glow});
    auto floor = std::make_shared<Material>("Standard");
    floor->setName("StartMenuFloor");
    Solid(scene, "Floor", root, Floor(), {floor});

    AddLight(scene, root, "KeyLight", LightType::Spot, {-3.5f, 5, 4.5f}, {45, 150, 0},
             Color(1, 0.95f, 0.88f, 1), 2.2f);
    AddLight(scene, root, "RimLight", LightType::Spot, {4, 4, -4}, {40, -40, 0},
             Color(0.55f, 0.65f, 1, 1), 1.6f);

    GameObject* eye = scene.CreateGameObject("StartMenuCamera", root);
    eye->transform()->setLocalPosition({-4.6f, 1.7f, 6.2f});
    eye->transform()->LookAt(kSetPlace + Vector3(0.3f, 0.55f, 0));
    set.camera = eye->AddComponent<Camera>();
    set.camera->cullingMask = 1u << StartMenuAnims::kMenuCarLayer;
    set.camera->depth = 1; // over the gameplay camera, which has nothing to show meanwhile
    set.camera->fieldOfView = 40;
    set.camera->clearFlags = CameraClearFlags::SolidColor;
    set.camera->backgroundColor = Color(0.05f, 0.06f, 0.14f, 1);
    set.camera->farClipPlane = 200;
    set.carStatistics = StatisticsBoard(scene, eye);

    set.anims = scene.CreateGameObject("StartMenuAnims")->AddComponent<StartMenuAnims>();
    set.anims->m_RoadObject = menuRoad;
    set.anims->scaleFactor = Assets::RoadLayout::kTextureRepeat;
    set.anims->m_PnlStencilBannerName = Banner(scene, startScreen);
    set.anims->m_StencilBannerspd = kBannerSpeed;
    const float half = LongestHalfLength(cars) + 0.2f;
    set.anims->m_MenuCarClrChangeMaxVal = half;
    set.anims->m_MenuCarClrChangeMinVal = -half;
    set.anims->m_MenuCarClrChangeCurrVal = -half;

    set.root->SetActive(false);
    return set;
}
