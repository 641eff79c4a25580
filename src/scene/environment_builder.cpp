/*
 * Turns parsed environment content into scene objects and records for the manager.
 * BuildEnvironments first stores the pieces found under the road world, then gives each content
 * entry an inactive root there, holding its look, plant strips and three building rows. Row makes
 * one object per building kind and puts the kind's numbers on a Buidlings component, together with
 * a model to copy made by Template. All environments share one sun light and one camera. The road
 * world's named children must exist before the call, because a missing one is stored as null.
 */
#include "scene/environment_builder.hpp"

#include "platform/render.hpp"
#include "platform/scene.hpp"
#include "scene/assets/building_models.hpp"
#include "scene/assets/environment_textures.hpp"
#include "scene/assets/world_textures.hpp"
#include "scene/environment_look.hpp"
#include "scene/world_builder.hpp"
#include "world/buidlings.hpp"
#include "world/environment_manager.hpp"

namespace {
// Every row starts behind the camera, out of its view.
constexpr float kRowStart = -30;
// Enough buildings per row that a new one is always made beyond the fog.
constexpr int kBuildingsPerRow = 8;

// A hidden template showing a model: what the copies of a kind are made from.
GameObject* Template(Scene& scene, const std::string& model, float side, Transform* holder) {
    // The object itself is left active; it is hidden only because the holder passed in is
    // inactive.
    GameObject* obj = scene.CreateGameObject(model, holder);
    const Assets::ModelPiece piece = Assets::MakeBuildingModel(model, side);
    auto* renderer = obj->AddComponent<MeshRenderer>();
    renderer->mesh = piece.mesh;
    renderer->sharedMaterials = piece.materials;
    renderer->castShadows = false; // a blob under a whole house would read as a hole
    return obj;
}

// Makes one child per kind, in content order. Side is -1 for the left row, 1 for the right and 0
// for the middle, and goes on to the model maker.
GameObject* Row(Scene& scene, const std::string& name, Transform* root,
                const std::vector<BuildingKindContent>& kinds, float side, Transform* holder) {
    GameObject* parent = scene.CreateGameObject(name, root);
    for (const BuildingKindContent& k : kinds) {
        GameObject* kind = scene.CreateGameObject(k.model + "Kind", parent->transform());
        // Only x comes from the content: a kind with x = 12 sits at (12, 0, -30).
        kind->transform()->setLocalPosition(Vector3(k.x, 0, kRowStart));
        auto* settings = kind->AddComponent<Buidlings>();
        settings->m_objectToGenerate = Template(scene, k.model, side, holder);
        settings->m_SizeOfGeneratedObject = k.size;
        settings->m_numberOfObjectToGenerateMin = k.min;
        settings->m_numberOfObjectToGenerateMax = k.max;
        settings->m_LastPositionToDestroy = k.remove_below;
        if (!k.first_model.empty()) {
            // A kind with a first model carries two Buidlings components on one object, the
            // regular one added before this one. Both get the same size, counts and removal line,
            // and differ only in their template.
            auto* first = kind->AddComponent<Buidlings>();
            first->m_SizeOfGeneratedObject = k.size;
            first->m_numberOfObjectToGenerateMin = k.min;
            first->m_numberOfObjectToGenerateMax = k.max;
            first->m_LastPositionToDestroy = k.remove_below;
            first->m_objectToGenerate = Template(scene, k.first_model, side, holder);
        }
    }
    return parent;
}

// Gives null when there is no "Sun" object or when it has no Light.
Light* FindSun(Scene& scene) {
    GameObject* sun = scene.Find("Sun");
    return sun ? sun->GetComponent<Light>() : nullptr;
}
} // namespace

void BuildEnvironments(Scene& scene, EnvironmentManager& manager,
                       const std::vector<EnvironmentContent>& environments, GameObject* world,
                       Camera* camera) {
    Transform* worldRoot = world->transform();
    auto child = [&](const char* name) {
        Transform* t = worldRoot->Find(name);
        return t ? t->gameObject() : nullptr;
    };
    manager.m_GroundLeft = child("GroundLeft");
    manager.m_GroundRight = child("GroundRight");
    manager.m_Road = child("Road");
    // The manager's parent is the whole road world, while the field of the same name in each
    // record below is that environment's own root.
    manager.m_EnvironmentParent = world;
    manager.m_numberOfObjectToGenerateAtOnce = kBuildingsPerRow;
    Light* sun = FindSun(scene);

    for (const EnvironmentContent& c : environments) {
        environment e;
        // The name is turned into the enum here; one that does not match falls back to CITY.
        e.environmentType = EnvironmentFromName(c.type).value_or(EnumEnvironment::CITY);
        e.m_GroundTexture = Assets::MakeGroundTexture(c.ground);
        // Null when the content does not ask for a normal map.
        e.m_GroundTextureNormal = c.ground_normal ? Assets::MakeGroundNormalMap(c.ground) : nullptr;
        e.m_RoadTexture = Assets::MakeRoadTexture(c.road);
        e.m_DistanceToUnlock = c.unlock_km;
        e.m_Locked = 0; // the saved state decides

        GameObject* root = scene.CreateGameObject(c.type, worldRoot);
        e.m_EnvironmentParent = root;
        auto* look = root->AddComponent<EnvironmentLook>();
        look->m_Sky = child("Sky");
        // The horizon colour is used twice, in the sky picture and as the look's own horizon
        // colour.
        look->m_SkyLook = {c.sky_zenith, c.sky_horizon, c.clouds};
        look->m_Horizon = c.sky_horizon;
        look->m_Ambient = c.ambient;
        look->m_SunColor = c.sun;
        look->m_Sun = sun;
        look->m_Camera = camera;

        // One inactive holder per environment keeps the templates of all three rows out of sight.
        GameObject* models = scene.CreateGameObject("BuildingModels", root->transform());
        models->SetActive(false);
        BuildPlantStrips(scene, c.roadside, root->transform());
        e.m_BuildingsParentLeft =
            Row(scene, "BuildingsLeft", root->transform(), c.left, -1, models->transform());
        e.m_BuildingsParentRight =
            Row(scene, "BuildingsRight", root->transform(), c.right, 1, models->transform());
        e.m_BuildingsParentMiddle =
            Row(scene, "BuildingsMiddle", root->transform(), c.middle, 0, models->transform());
        // Choosing the environment switches its left row on.
        e.m_BuildingsParentLeft->SetActive(false);
        // Every environment is left switched off here, so none shows until something activates its
        // root.
        root->SetActive(false);
        // The record is copied into the list, so all its fields must be set before this line.
        // Records keep the order of the content.
        manager.m_Environments.push_back(e);
    }
}
