#include "scene/garage_builder.hpp"

#include "menus/menu_manager.hpp"
#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/cameras_manager.hpp"
#include "presentation/color_picker.hpp"
#include "presentation/garage_atmosphere.hpp"
#include "presentation/inputs_manager.hpp"
#include "presentation/mouse_orbit.hpp"
#include "scene/assets/garage_models.hpp"
#include "scene/world_builder.hpp"

#include <cmath>

namespace {
// One orbit unit is this many metres: the menus' zoom distances (2.1 to 4) then frame a
// whole car.
constexpr float kOrbitScale = 3.4f;
constexpr float kOrbitStartDistance = 2.6f;
// The orbit's pivot, a little below the floor: the camera looks under the car's middle, so
// the car stands in the upper part of the view, clear of the car strip and the buttons.
constexpr Vector3 kCarSpot{0, 0.1f, 0};

// The car photographs: the car in profile from its sunlit right, slightly from the front.
constexpr int kCarPictureWidth = 256, kCarPictureHeight = 160;
constexpr Color kCarPictureBackground{0.15f, 0.18f, 0.24f, 1};
// The tyre photographs: rim side on, from where the light falls on it.
constexpr int kTyrePictureSize = 160;
constexpr Color kTyrePictureBackground{0.15f, 0.18f, 0.24f, 1};
// Far below the stage and the road, out of every other camera's way.
constexpr Vector3 kThumbnailStand{0, -40, 0};

void SetLayer(GameObject* obj, int layer) {
    obj->setLayer(layer);
    for (Transform* t : obj->transform()->children())
        SetLayer(t->gameObject(), layer);
}

// A camera at `position` looking at `at`.
Camera* LookingCamera(Scene& scene, const std::string& name, Transform* parent, Vector3 position,
                      Vector3 at) {
    GameObject* obj = scene.CreateGameObject(name, parent);
    obj->transform()->setPosition(position);
    obj->transform()->LookAt(at);
    return obj->AddComponent<Camera>();
}

GameObject* BuildShowroom(Scene& scene, Transform* garage) {
    GameObject* stage = scene.CreateGameObject("Showroom", garage);
    ShowPiece(scene, "Floor", Assets::MakeShowroomFloor(), stage->transform());
    ShowPiece(scene, "Turntable", Assets::MakeTurntable(), stage->transform());
    ShowPiece(scene, "Wall", Assets::MakeShowroomWall(), stage->transform());
    SetLayer(stage, kShowroomLayer);

    // The key light, from above the car's front right: the side the garage camera starts on.
    GameObject* key = scene.CreateGameObject("KeyLight", garage);
    key->transform()->setEulerAngles({42, -125, 0});
    auto* light = key->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.25f; // above the road's sun, so it is the one in force here
    light->color = Color(1.0f, 0.98f, 0.95f, 1);
    light->shadows = true;
    return stage;
}

void BuildGarageCamera(Scene& scene, Transform* garage, CamerasManager& cameras) {
    GameObject* spot = scene.CreateGameObject("CarSpot", garage);
    spot->transform()->setLocalPosition(kCarSpot);

    GameObject* rig = scene.CreateGameObject("GarageCameraRig", garage);
    rig->transform()->setLocalScale(Vector3(kOrbitScale, kOrbitScale, kOrbitScale));
    GameObject* obj = scene.CreateGameObject("GarageCamera", rig->transform());
    obj->transform()->setLocalEulerAngles({14, 217, 0});
    auto* camera = obj->AddComponent<Camera>();
    camera->depth = 1; // over the road camera, which sees nothing of the garage
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.03f, 0.035f, 0.05f, 1);
    camera->fieldOfView = 40;
    camera->nearClipPlane = 0.2f;
    camera->farClipPlane = 80;
    camera->cullingMask = ~(1u << kThumbnailLayer);

    auto* orbit = obj->AddComponent<MouseOrbit>();
    orbit->target = spot->transform();
    orbit->distance = kOrbitStartDistance;
    // The wheel view: the front right wheel, seen from ahead of it and a little above.
    const Vector3 wheel(0.85f, 0.33f, 1.45f), from = wheel + Vector3(1.6f, 0.5f, 0.9f);
    orbit->TyreSelPos = from / kOrbitScale;
    const Vector3 look = wheel - from;
    orbit->TyreSelRot =
        Vector3(std::atan2(-look.y, std::sqrt(look.x * look.x + look.z * look.z)) * Mathf::Rad2Deg,
                std::atan2(look.x, look.z) * Mathf::Rad2Deg + 360, 0);
    cameras.m_GarageCamera = camera;
}

void BuildCarSelectionCamera(Scene& scene, MenuManager& menu, CamerasManager& cameras) {
    Camera* camera = LookingCamera(scene, "CarSelectionCamera", nullptr, Vector3(7.6f, 2.0f, 2.9f),
                                   Vector3(0, 0.7f, 0.15f));
    menu.m_RTBtnCar = std::make_shared<RenderTexture>(kCarPictureWidth, kCarPictureHeight, 24);
    camera->targetTexture = menu.m_RTBtnCar;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kCarPictureBackground;
    camera->fieldOfView = 30;
    camera->depth = -2;
    camera->cullingMask = 1u << 0; // the cars, not the showroom around them
    cameras.m_CarSelectionCamera = camera;
}

// Child 0 is the stand (no group); group 1 the road tyres sedans, hatchbacks and jeeps share,
// group 2 the off-road tyres. Only the first model of group 1 shows when the photographs
// begin.
void BuildTyreThumbnails(Scene& scene, MenuManager& menu, CamerasManager& cameras,
                         const TyreFamilies& tyres) {
    GameObject* parent = scene.CreateGameObject("TyreThumbnails");
    parent->transform()->setPosition(kThumbnailStand);
    scene.CreateGameObject("Stand", parent->transform());
    auto group = [&](const std::string& name, const TyreFamily& family) {
        GameObject* g = scene.CreateGameObject(name, parent->transform());
        for (Transform* model : family.models->transform()->children()) {
            GameObject* copy = scene.Instantiate(model->gameObject(), g->transform());
            copy->transform()->setLocalPosition(Vector3(0, 0, 0));
            // The rim to the light; a bigger tyre stands a little further back.
            copy->transform()->setLocalEulerAngles({0, 180, 0});
            const float k = 0.36f / family.radius;
            copy->transform()->setLocalScale(Vector3(k, k, k));
            copy->SetActive(false);
        }
    };
    group("RoadTyres", tyres.sedan);
    group("OffRoadTyres", tyres.offRoad);
    SetLayer(parent, kThumbnailLayer);
    parent->transform()->GetChild(1)->GetChild(0)->gameObject()->SetActive(true);
    menu.m_WheelsParentForBtnsTextureOnly = parent;

    Camera* camera = LookingCamera(scene, "TyreCamera", nullptr,
                                   kThumbnailStand + Vector3(1.25f, 0.3f, -0.55f), kThumbnailStand);
    menu.m_RTBtnTyre = std::make_shared<RenderTexture>(kTyrePictureSize, kTyrePictureSize, 24);
    camera->targetTexture = menu.m_RTBtnTyre;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = kTyrePictureBackground;
    camera->fieldOfView = 34;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 10;
    camera->depth = -2;
    camera->cullingMask = 1u << kThumbnailLayer;
    cameras.m_TyreCamera = camera;
}
} // namespace

GarageParts BuildGarage(Scene& scene, MenuManager& menu, CarManager& cars,
                        CamerasManager& cameras) {
    GarageParts parts;
    GameObject* models = scene.CreateGameObject("TyreModels");
    parts.tyres = BuildTyreFamilies(scene, models->transform(), kTyreStyles);
    cars.m_SedanWheels = parts.tyres.sedan.models;
    cars.m_HatchBackWheels = parts.tyres.hatchBack.models;
    cars.m_JeepWheels = parts.tyres.jeep.models;
    cars.m_OffRoad = parts.tyres.offRoad.models;
    cars.m_skitMark = parts.tyres.skidMark;

    GameObject* garage = scene.CreateGameObject("Garage");
    garage->AddComponent<GarageAtmosphere>();
    BuildShowroom(scene, garage->transform());
    BuildGarageCamera(scene, garage->transform(), cameras);
    garage->SetActive(false);
    parts.garage = garage;

    BuildCarSelectionCamera(scene, menu, cameras);
    BuildTyreThumbnails(scene, menu, cameras, parts.tyres);

    GameObject* input = scene.CreateGameObject("GarageInput");
    input->AddComponent<InputsManager>();
    input->AddComponent<ColorPicker>();
    return parts;
}
