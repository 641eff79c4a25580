// The game scene's wiring: what the chase camera frames, what the fog hides, the road world's
// scrolling surfaces and fenced edges, the player's cars with their parts, and the sounds.
#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "platform/audio.hpp"
#include "platform/physics.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "scene/assets/assets.hpp"
#include "scene/game_scene_fixture.hpp"
#include "traffic/traffic_manager.hpp"
#include "world/environment_manager.hpp"
#include "world/road.hpp"
#include "world/seamless_generation_models.hpp"

#include <set>
#include <tuple>

namespace {

struct Shape {
    int width, height;
    const char* name;
};
const Shape kShapes[] = {{1920, 1080, "16:9"}, {1440, 1080, "4:3"}, {2520, 1080, "21:9"}};

void Drive(GameManager& game, Harness& h, float speed, float seconds) {
    game.m_GameState = EnumGameState::PLAYING;
    game.m_GameSpeed = speed;
    h.StepSeconds(seconds);
}

// The world box of a fence piece's collider (pieces are neither turned nor scaled).
Bounds FenceBox(const BoxCollider& box) {
    return Bounds(box.transform()->position() + box.center, box.size);
}

// Whether every point along the road from z0 to z1 has a fence on both sides.
::testing::AssertionResult FencedBothSides(const Scene& scene, float z0, float z1) {
    std::vector<Bounds> boxes;
    for (GameObject* fence : scene.FindGameObjectsWithTag("Fence"))
        if (auto* box = fence->GetComponent<BoxCollider>()) boxes.push_back(FenceBox(*box));
    for (float z = z0; z <= z1; z += 0.25f) {
        for (float side : {-1.0f, 1.0f}) {
            bool covered = false;
            for (const Bounds& b : boxes)
                covered = covered || (b.min().z <= z && z <= b.max().z && b.center.x * side > 0);
            if (!covered)
                return ::testing::AssertionFailure()
                       << "no fence at z " << z << " on side " << side;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(GameSceneTest, TheChaseCameraFramesTheWholeCarAndTheRoadAhead) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Transform* eye = camera->transform();
    EXPECT_NEAR(camera->fieldOfView, 60, 5);
    EXPECT_LT(eye->forward().y, 0) << "looks down on the car";
    EXPECT_GT(eye->forward().z, 0.9f) << "looks along the road";

    // Nothing of the sky dome falls beyond the far plane.
    auto* sky = scene().Find("Sky")->GetComponent<MeshRenderer>();
    for (const Vector3& v : sky->mesh->vertices())
        ASSERT_LT(Vec3::Distance(eye->position(), sky->transform()->TransformPoint(v)),
                  camera->farClipPlane);

    CarManager* cars = CarManager::Instance();
    for (const auto& car : cars->m_CarsList) {
        car->m_CarFull->SetActive(true);
        for (const Shape& shape : kShapes) {
            Screen::SetSize(shape.width, shape.height);
            for (float lane : {-1.1f, 0.0f, 1.1f}) {
                SCOPED_TRACE(car->m_CarFull->name() + " at " + shape.name + ", x " +
                             std::to_string(lane));
                car->m_CarFull->transform()->setPosition({lane, 0, 0});
                bool inFront = false;
                const Rect box = ScreenBox(*camera, car->m_CarFull, &inFront);
                EXPECT_TRUE(inFront);
                EXPECT_GE(box.x, 0);
                EXPECT_GE(box.y, 0);
                EXPECT_LE(box.xMax(), shape.width);
                EXPECT_LE(box.yMax(), shape.height);
                // Between a quarter and two thirds up the screen, the road ahead above it.
                EXPECT_GT(box.y, shape.height * 0.25f);
                EXPECT_LT(box.yMax(), shape.height * 0.67f);
                const Vector3 ahead = camera->WorldToScreenPoint({0, 0, 30});
                EXPECT_GT(ahead.y, box.yMax());
                EXPECT_LT(ahead.y, shape.height);
            }
        }
        car->m_CarFull->SetActive(false);
    }
    // In the outer lanes the car stays whole on screen too, at the usual shape.
    Screen::SetSize(1920, 1080);
    const auto& car = cars->m_CarsList.front();
    car->m_CarFull->SetActive(true);
    for (float lane : {-3.3f, 3.3f}) {
        car->m_CarFull->transform()->setPosition({lane, 0, 0});
        const Rect box = ScreenBox(*camera, car->m_CarFull);
        EXPECT_GE(box.x, 0) << lane;
        EXPECT_LE(box.xMax(), 1920) << lane;
    }
}

TEST_F(GameSceneTest, FogHidesWhereTrafficAndSceneryAppear) {
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->transform()->position();
    ASSERT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogColor, camera->backgroundColor) << "the far road melts away";
    EXPECT_LT(RenderSettings::fogStartDistance, RenderSettings::fogEndDistance);

    for (const Vector3& spawn : TrafficManager::Instance()->m_RoadLane)
        EXPECT_GE(Vec3::Distance(eye, spawn), RenderSettings::fogEndDistance) << spawn.x;

    // The green environment's own trees and bushes too.
    EnvironmentManager::Instance()->m_Environments[2].m_EnvironmentParent->SetActive(true);
    h->Step();
    const auto rows = scene().FindObjectsOfType<SeamlessGenerationModels>();
    ASSERT_GE(rows.size(), 14u);
    for (const SeamlessGenerationModels* row : rows) {
        SCOPED_TRACE(row->gameObject()->name());
        EXPECT_EQ(row->totalGeneratedObjects.size(),
                  static_cast<size_t>(row->m_numberOfObjectToGenerate));
        // Pieces wrap where the camera cannot see them, and even with the rearmost piece just
        // short of that line the front of the row is still in the fog.
        EXPECT_LT(row->m_LastPosition, eye.z);
        const float front = row->m_LastPosition +
                            (row->m_numberOfObjectToGenerate - 1) * row->m_SizeOfGeneratedObject;
        EXPECT_GE(front - eye.z, RenderSettings::fogEndDistance);
    }
}

TEST_F(GameSceneTest, RoadAndGroundTexturesKeepPaceWithTheScenery) {
    const auto surfaces = scene().FindObjectsOfType<Road>();
    ASSERT_EQ(surfaces.size(), 3u); // the asphalt and the ground strips either side of it
    for (const Road* road : surfaces) {
        SCOPED_TRACE(road->gameObject()->name());
        auto* renderer = road->gameObject()->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->sharedMaterial()->GetTexture("_MainTex"), nullptr);
        // One texture repeat per scaleFactor metres along the road: u - z / scaleFactor is the
        // same at every vertex, so a scroll of one repeat moves the picture that far.
        const auto& v = renderer->mesh->vertices();
        const auto& uv = renderer->mesh->uv();
        ASSERT_EQ(v.size(), uv.size());
        for (size_t i = 0; i < v.size(); ++i)
            ASSERT_NEAR(uv[i].x - v[i].z / road->scaleFactor, uv[0].x - v[0].z / road->scaleFactor,
                        1e-3f);
    }

    // After a stretch of driving, the road's picture has moved as far as the roadside pieces.
    auto* rails = scene().Find("GuardRailLeft")->GetComponent<SeamlessGenerationModels>();
    Transform* piece = rails->totalGeneratedObjects.front()->transform();
    const float before = piece->position().z;
    Drive(*GameManager::Instance(), *h, 20, 0.5f);
    const float moved = before - piece->position().z;
    EXPECT_NEAR(moved, 10, 0.5f);
    for (Road* road : surfaces) {
        auto* renderer = road->gameObject()->GetComponent<MeshRenderer>();
        const float slid = renderer->material()->GetTextureOffset("_MainTex").x * road->scaleFactor;
        // The offset stays within one repeat: only the part past whole repeats shows.
        float behind = moved - slid;
        behind -= std::round(behind / road->scaleFactor) * road->scaleFactor;
        EXPECT_NEAR(behind, 0, 20.0f / 60 + 1e-3f) << road->gameObject()->name();
    }
}

TEST_F(GameSceneTest, GuardRailsFenceBothEdgesOffTheCarriagewayAndKeepDoingSo) {
    const auto fences = scene().FindGameObjectsWithTag("Fence");
    ASSERT_FALSE(fences.empty());
    for (GameObject* fence : fences) {
        auto* box = fence->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << fence->name();
        const Bounds b = FenceBox(*box);
        // Off the four lanes, on the ground, and as high as a car's side.
        EXPECT_TRUE(b.min().x >= Assets::RoadLayout::kCarriageHalfWidth ||
                    b.max().x <= -Assets::RoadLayout::kCarriageHalfWidth)
            << b.min().x << ".." << b.max().x;
        EXPECT_LE(b.min().y, 0.3f);
        EXPECT_GE(b.max().y, 0.7f);
    }
    // From behind the car to well ahead, and still after the rows have recycled many times
    // (with no start menu to hide the road meanwhile).
    MenuManager::Instance()->SkipStartUp();
    EXPECT_TRUE(FencedBothSides(scene(), -4, 40));
    Drive(*GameManager::Instance(), *h, 45, 12);
    EXPECT_TRUE(FencedBothSides(scene(), -4, 40));
}

TEST_F(GameSceneTest, EveryCarWearsItsModelWithLightsOfItsOwn) {
    CarManager* cars = CarManager::Instance();
    ASSERT_EQ(cars->m_CarsList.size(), content.cars.size());
    std::set<const Material*> lights;
    std::set<const Mesh*> bodies;
    for (const auto& car : cars->m_CarsList) {
        SCOPED_TRACE(car->m_CarFull->name());
        auto* body = car->m_CarChasis->GetComponent<MeshRenderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_EQ(body->sharedMaterials.size(), static_cast<size_t>(body->mesh->subMeshCount()));
        EXPECT_EQ(body->sharedMaterials[0], car->m_BodyColor);
        bodies.insert(body->mesh.get());

        // Brake lights and indicators: each car's own material, on a renderer of the chassis
        // (so they lean and pitch with the body).
        for (const auto& own : {car->m_BrakeLight, car->m_leftIndicator, car->m_rightIndicator}) {
            ASSERT_NE(own, nullptr);
            EXPECT_TRUE(lights.insert(own.get()).second) << "shared with another car";
            int shown = 0;
            for (MeshRenderer* r : car->m_CarChasis->GetComponentsInChildren<MeshRenderer>(true))
                shown += r->sharedMaterial() == own;
            EXPECT_EQ(shown, 1);
        }
        EXPECT_EQ(car->m_BrakeLight->GetColor("_EmissionColor"), Color::black());

        // Four wheel slots, each holding a tyre with tyre and rim, centred on its axle (a spin
        // must not wobble), standing on the road whatever tyre family the slot scales.
        Transform* tyres = car->m_TyresParent->transform();
        for (int i = 0; i < 4; ++i) {
            Transform* slot = tyres->GetChild(i);
            ASSERT_EQ(slot->childCount(), 1);
            auto* wheel = slot->GetChild(0)->gameObject()->GetComponent<MeshRenderer>();
            ASSERT_NE(wheel, nullptr);
            EXPECT_TRUE(wheel->gameObject()->activeSelf());
            ASSERT_EQ(wheel->sharedMaterials.size(), 2u);
            const Bounds& b = wheel->mesh->bounds();
            EXPECT_NEAR(b.center.y, 0, 0.01f);
            EXPECT_NEAR(b.center.z, 0, 0.01f);
            // (Knobbly tread blocks stand out past the wheel's radius and sink in a little.)
            EXPECT_NEAR(slot->localPosition().y - b.extents.y * slot->localScale().y, 0, 0.03f);
        }

        // Beams shown with the horn: light reaching forward from the front of the car.
        ASSERT_NE(car->m_HeadLights, nullptr);
        const auto beams = car->m_HeadLights->GetComponentsInChildren<Light>(true);
        ASSERT_EQ(beams.size(), 2u);
        for (const Light* beam : beams) {
            EXPECT_NE(beam->gameObject()->GetComponent<MeshRenderer>(), nullptr);
            EXPECT_GT(beam->transform()->localPosition().z, 0);
            EXPECT_GT(beam->transform()->forward().z, 0.9f);
        }
    }
    std::set<std::tuple<EnumCarsType, float, float, float>> kinds;
    for (const CarContent& c : content.cars)
        kinds.insert({c.type, c.size.x, c.size.y, c.size.z});
    EXPECT_EQ(bodies.size(), kinds.size()) << "one body per body type and size";
}

// Cars of one kind draw the same meshes, in the garage and in traffic alike; cars of another
// kind never do.
TEST_F(GameSceneTest, CarsOfOneBodyTypeAndSizeShareTheirMeshes) {
    TrafficManager* traffic = TrafficManager::Instance();
    using Kind = std::tuple<EnumCarsType, float, float, float>;
    std::vector<std::pair<Kind, const Mesh*>> bodies;
    auto bodyOf = [](const Car& car) -> const Mesh* {
        for (MeshRenderer* r : car.m_CarFull->GetComponentsInChildren<MeshRenderer>(true))
            if (r->mesh && r->mesh->subMeshCount() > 1) return r->mesh.get();
        return nullptr;
    };
    auto add = [&](const Car& car, EnumCarsType type, Vector3 size) {
        bodies.push_back({{type, size.x, size.y, size.z}, bodyOf(car)});
    };
    for (size_t i = 0; i < content.cars.size(); ++i)
        add(*CarManager::Instance()->m_CarsList[i], content.cars[i].type, content.cars[i].size);
    for (size_t i = 0; i < content.traffic.same_way.size(); ++i)
        add(*traffic->m_TrafficCarsListLeft[i], content.traffic.same_way[i].type,
            content.traffic.same_way[i].size);
    for (size_t i = 0; i < content.traffic.oncoming.size(); ++i)
        add(*traffic->m_TrafficCarsListRight[i], content.traffic.oncoming[i].type,
            content.traffic.oncoming[i].size);
    int shared = 0;
    for (size_t a = 0; a < bodies.size(); ++a) {
        ASSERT_NE(bodies[a].second, nullptr);
        for (size_t b = a + 1; b < bodies.size(); ++b) {
            const bool sameKind = bodies[a].first == bodies[b].first;
            EXPECT_EQ(bodies[a].second == bodies[b].second, sameKind) << a << " and " << b;
            shared += sameKind;
        }
    }
    EXPECT_GT(shared, 0) << "the shipped traffic has kinds both ways";
}

TEST_F(GameSceneTest, SkidMarksLieJustOnTheRoadWhereTheDrivingCodePutsThem) {
    CarManager* cars = CarManager::Instance();
    for (const auto& car : cars->m_CarsList) {
        SCOPED_TRACE(car->m_CarFull->name());
        cars->m_selectedCar = car;
        car->m_CarFull->SetActive(true);
        cars->SetSkitTrueFalse(true);
        Transform* tyres = car->m_TyresParent->transform();
        for (int i = 4; i < 6; ++i) {
            auto* mark = tyres->GetChild(i)->gameObject()->GetComponent<MeshRenderer>();
            ASSERT_NE(mark, nullptr);
            EXPECT_TRUE(mark->sharedMaterial()->isTransparent());
            mark->transform()->setLocalScale({1, 1, 1});
            const Bounds b = mark->bounds();
            EXPECT_GT(b.min().y, 0.0f) << "above the asphalt";
            EXPECT_LT(b.max().y, 0.03f) << "flat on it";
            EXPECT_NEAR(b.center.x, tyres->GetChild(i - 2)->position().x, 0.01f);
            EXPECT_LE(b.max().z, tyres->GetChild(i - 2)->position().z + 0.01f)
                << "grows backward from under the wheel";
        }
        car->m_CarFull->SetActive(false);
    }
}

TEST_F(GameSceneTest, EverySoundOfTheDriveHasAClipThatLoopsOnlyWhenItShould) {
    SoundsManager* sounds = SoundsManager::Instance();
    for (const auto& row : content.sounds.sounds) {
        const auto clip = sounds->GetSound(row.type);
        ASSERT_NE(clip, nullptr) << row.clip;
        EXPECT_EQ(clip->name(), row.clip);
    }
    // The engine and the horn loop while they sound; so does the music.
    for (const CarContent& car : content.cars) {
        for (const auto& clip : {sounds->GetCarAccelerateSoundFromType(car.type),
                                 sounds->GetCarHornSoundFromType(car.type)}) {
            ASSERT_NE(clip, nullptr) << car.name;
            EXPECT_TRUE(Assets::IsLoopingClip(clip->name())) << clip->name();
        }
    }
    for (EnumMusic track : {EnumMusic::MENU, EnumMusic::GAMEPLAY}) {
        ASSERT_NE(sounds->GetMusic(track), nullptr);
        EXPECT_TRUE(Assets::IsLoopingClip(sounds->GetMusic(track)->name()));
        EXPECT_GE(sounds->GetMusic(track)->length(), 30.0f);
    }
    // One-shots end by themselves.
    for (EnumSounds once : {EnumSounds::BUTTON, EnumSounds::CAR_SKIT, EnumSounds::CAR_SKITShort,
                            EnumSounds::Three21Go, EnumSounds::COLLISION_WITH_CAR,
                            EnumSounds::COLLISION_WITH_SIDE, EnumSounds::CLOSE_CALL}) {
        ASSERT_NE(sounds->GetSound(once), nullptr) << static_cast<int>(once);
        EXPECT_FALSE(Assets::IsLoopingClip(sounds->GetSound(once)->name()));
    }
}
