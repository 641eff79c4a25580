/*
 * Keeps the roadside buildings going: every active frame tops up the rows and then shifts them by
 * the game speed, removing those that have passed their kind's line. A timer decides which rows
 * grow: below the current wait the left and right rows are filled, and once the wait is reached
 * the middle row is built until its run is used up. The last building of that run resets the timer
 * and flags both side rows to continue behind it. Nothing can be placed until SetEnvironment has
 * filled the lists of kinds, which it takes from the children of the chosen environment's parents.
 */
#include "world/environment_manager.hpp"

#include "game_flow/game_manager.hpp"
#include "menus/menu_manager.hpp"
#include "persistence/player_prefs_manager.hpp"
#include "platform/format.hpp"
#include "platform/random.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"
#include "player_car/car_manager.hpp"
#include "presentation/sounds_manager.hpp"
#include "world/buidlings.hpp"

#include <algorithm>

namespace {
// The lookups in both directions and the name list all read this one table, so a new environment
// needs an entry here.
constexpr Format::Named<EnumEnvironment> kEnvironmentNames[] = {
    {EnumEnvironment::CITY, "CITY"},
    {EnumEnvironment::DESERT, "DESERT"},
    {EnumEnvironment::GREEN_VILLAGE, "GREEN_VILLAGE"},
    {EnumEnvironment::JUNGLE, "JUNGLE"},
    {EnumEnvironment::SNOWY, "SNOWY"},
};

// The settings of a building kind: its first component.
Buidlings* Settings(const GameObject* kind) {
    return kind ? kind->GetComponent<Buidlings>() : nullptr;
}

// The kind a live building was made from: the object it was made under.
Buidlings* KindOf(const GameObject* building) {
    // Placing and removing find a building's settings through its parent, so a live building must
    // stay directly under its kind object.
    Transform* parent = building->transform()->parent();
    return parent ? Settings(parent->gameObject()) : nullptr;
}

float Z(const GameObject* obj) {
    return obj->transform()->position().z;
}

void MoveToZ(GameObject* obj, float z) {
    Transform* t = obj->transform();
    Vector3 p = t->position();
    p.z = z;
    t->setPosition(p);
}

// Where the next building after this one starts.
float EndOf(const GameObject* building) {
    // With a building at z 40 whose kind has size 12, the next one starts at 52. A building
    // without settings counts as having no length.
    const Buidlings* kind = KindOf(building);
    return Z(building) + (kind ? kind->m_SizeOfGeneratedObject : 0.0f);
}

// Buildings destroyed by anything else are no longer live.
void Prune(std::vector<ObjectRef<GameObject>>& live) {
    // The order of the remaining entries is kept, so the back of a list is still its newest
    // building, which Place relies on.
    std::erase_if(live, [](const ObjectRef<GameObject>& b) { return !b; });
}

void SetGroundTextures(GameObject* ground, const environment& env) {
    auto* renderer = ground ? ground->GetComponent<MeshRenderer>() : nullptr;
    // Changes the ground's own material instance, so other surfaces sharing the material keep
    // their textures.
    std::shared_ptr<Material> material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    material->SetTexture("_MainTex", env.m_GroundTexture);
    if (env.m_GroundTextureNormal) {
        material->EnableKeyword("_NORMALMAP");
        material->SetTexture("_BumpMap", env.m_GroundTextureNormal);
    }
}

void AppendChildren(std::vector<GameObject*>& kinds, const GameObject* parent) {
    if (!parent) return;
    for (Transform* child : parent->transform()->children())
        kinds.push_back(child->gameObject());
}
} // namespace

const char* EnvironmentName(EnumEnvironment type) {
    return Format::NameOf(kEnvironmentNames, type);
}

std::optional<EnumEnvironment> EnvironmentFromName(const std::string& name) {
    return Format::ValueNamed(kEnvironmentNames, name, true);
}

std::string EnvironmentNames() {
    return Format::NameList(kEnvironmentNames);
}

// The row holds references to the manager's fields: it can be passed by value, and changes to the
// run or the live list still reach the manager.
EnvironmentManager::Row EnvironmentManager::Left() {
    return {m_BuildingsLeft, m_GeneratedBuildingsLeft, m_BuildingRepeatitionLeft,
            m_randBuildingSelectLeft, &m_continueAfterMiddleLeft};
}
EnvironmentManager::Row EnvironmentManager::Right() {
    return {m_BuildingsRight, m_GeneratedBuildingsRight, m_BuildingRepeatitionRight,
            m_randBuildingSelectRight, &m_continueAfterMiddleRight};
}
// There is no flag to continue behind the middle row here, so this row must not be given to
// GenerateSideRow, which reads the flag unchecked.
EnvironmentManager::Row EnvironmentManager::Middle() {
    return {m_BuildingsMiddle, m_GeneratedBuildingsMiddle, m_BuildingRepeatitionMiddle,
            m_randBuildingSelectMiddel, nullptr};
}

// The same test as the search in SetEnvironment; the two must agree for the answer to hold.
bool EnvironmentManager::IsAvailable(EnumEnvironment type) const {
    return std::any_of(m_Environments.begin(), m_Environments.end(), [type](const environment& e) {
        return e.environmentType == type && e.m_Locked == 1;
    });
}

void EnvironmentManager::SetEnvironment(EnumEnvironment type) {
    auto found =
        std::find_if(m_Environments.begin(), m_Environments.end(), [type](const environment& e) {
            return e.environmentType == type && e.m_Locked == 1;
        });
    if (found == m_Environments.end()) return;
    const environment& env = *found;
    // A copy is kept, so later changes to the record in m_Environments don't reach the chosen
    // environment.
    m_SelectedEnvironment = env;
    if (env.m_EnvironmentParent) env.m_EnvironmentParent->SetActive(true);

    SetGroundTextures(m_GroundLeft, env);
    SetGroundTextures(m_GroundRight, env);
    if (auto* road = m_Road ? m_Road->GetComponent<MeshRenderer>() : nullptr)
        if (auto material = road->material()) material->SetTexture("_MainTex", env.m_RoadTexture);

    if (env.m_BuildingsParentLeft) env.m_BuildingsParentLeft->SetActive(true);
    // Not emptied first: a second choice in one scene lists every kind once more, which keeps
    // the random choice among them uniform.
    AppendChildren(m_BuildingsLeft, env.m_BuildingsParentLeft);
    AppendChildren(m_BuildingsRight, env.m_BuildingsParentRight);
    AppendChildren(m_BuildingsMiddle, env.m_BuildingsParentMiddle);

    if (CarManager* cars = CarManager::Instance()) cars->InitializeParams();
    if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::LastSelCar);
        prefs->SetPlayerPrefsData(enumPlayerPrefsData::CarsInfo);
    }
    if (MenuManager* menu = MenuManager::Instance()) menu->SelectMenu(EnumMenus::Playing);
    if (SoundsManager* sounds = SoundsManager::Instance())
        sounds->PlaySound(EnumSounds::BUTTON, sounds->m_SoundSource);
}

void EnvironmentManager::Update() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    if (game->m_GameState != EnumGameState::PLAYING && game->m_GameState != EnumGameState::ACCIDENT)
        return;
    GenerateBuidlings();
    MoveGeneratedObjects();
}

void EnvironmentManager::GenerateBuidlings() {
    // Done before any placing, because the rows measure from the last live building and read it
    // without a null check.
    Prune(m_GeneratedBuildingsLeft);
    Prune(m_GeneratedBuildingsRight);
    Prune(m_GeneratedBuildingsMiddle);
    if (m_timerForMiddleBuilding < m_timeToGenerateMiddleBuilding) {
        const GameObject* middleParent =
            m_SelectedEnvironment ? m_SelectedEnvironment->m_BuildingsParentMiddle : nullptr;
        // Time counts only while no middle building is alive.
        if (m_GeneratedBuildingsMiddle.empty() && middleParent &&
            middleParent->transform()->childCount() > 0)
            m_timerForMiddleBuilding += Time::deltaTime();
        // The frame in which the timer reaches the wait still fills the side rows; the middle row
        // starts on the next one.
        GenerateSideRow(Left());
        GenerateSideRow(Right());
    } else if (!m_BuildingsMiddle.empty()) {
        GenerateMiddleRow();
    }
}

// Needs at least one kind; both callers' paths check this first. A drawn length of 0 still yields
// one building, since the count is lowered after the draw: it goes to -1 and the next call draws
// again.
GameObject* EnvironmentManager::TakeFromRun(Row row) {
    if (row.repetition <= 0) {
        row.kind = Random::Range(0, static_cast<int>(row.kinds.size()));
        const Buidlings* settings = Settings(row.kinds[static_cast<size_t>(row.kind)]);
        row.repetition = settings ? Random::Range(settings->m_numberOfObjectToGenerateMin,
                                                  settings->m_numberOfObjectToGenerateMax)
                                  : 1;
    }
    --row.repetition;
    return row.kinds[static_cast<size_t>(row.kind)];
}

GameObject* EnvironmentManager::Place(Row row, GameObject* kind, const GameObject* model) {
    if (!kind || !model) return nullptr;
    GameObject* building = gameObject()->scene()->Instantiate(model, kind->transform());
    // Read before the new building is appended, otherwise the building would be measured from
    // itself.
    const GameObject* previous = row.live.empty() ? nullptr : row.live.back().get();
    row.live.emplace_back(building);
    building->SetActive(true);
    building->transform()->setLocalPosition(Vector3(0, 0, 0));
    building->transform()->setLocalRotation(Quat::identity());
    // Only z changes, so x and y stay those of its own kind even when the previous building is of
    // another kind. The first of an empty row stays at the kind's place.
    if (previous) MoveToZ(building, EndOf(previous));
    return building;
}

void EnvironmentManager::GenerateSideRow(Row row) {
    if (row.kinds.size() < 2) return; // a row of one kind is never made
    while (static_cast<int>(row.live.size()) < m_numberOfObjectToGenerateAtOnce) {
        GameObject* kind = TakeFromRun(row);
        const Buidlings* settings = Settings(kind);
        GameObject* building = Place(row, kind, settings ? settings->m_objectToGenerate : nullptr);
        if (!building) return; // a kind without a model makes nothing, now or later
        if (*row.continueAfterMiddle && !m_GeneratedBuildingsMiddle.empty()) {
            // Overrides the place behind the row's previous building. Clearing the flag lets the
            // following buildings line up behind this one.
            MoveToZ(building, EndOf(m_GeneratedBuildingsMiddle.back().get()));
            *row.continueAfterMiddle = false;
        }
    }
}

void EnvironmentManager::GenerateMiddleRow() {
    Row row = Middle();
    // A run longer than the row's limit spans several frames. With a limit of 5 and a run of 8,
    // five are placed at once and the others as earlier ones are removed; the timer stays at its
    // value meanwhile, so the side rows get nothing new.
    while (static_cast<int>(row.live.size()) < m_numberOfObjectToGenerateAtOnce &&
           m_timerForMiddleBuilding != 0) {
        GameObject* kind = TakeFromRun(row);
        // Zeroing the timer doesn't cut this pass short: the last building is still placed below,
        // and the loop condition ends the row afterwards.
        if (row.repetition <= 0) {
            // The run's last building: side rows resume behind it after a new wait.
            m_timerForMiddleBuilding = 0;
            m_timeToGenerateMiddleBuilding =
                Random::Range(m_minTimeToGenerateMiddleBuilding, m_maxtTmeToGenerateMiddleBuilding);
            m_continueAfterMiddleLeft = true;
            m_continueAfterMiddleRight = true;
        }
        // A kind may carry a second settings component just for the first building of the row.
        const std::vector<Buidlings*> settings =
            kind ? kind->GetComponents<Buidlings>() : std::vector<Buidlings*>{};
        if (settings.empty()) return;
        // The second component supplies only the model; EndOf and MoveRow read size and removal
        // line from the first.
        const Buidlings* use = settings.size() >= 2 && row.live.empty() ? settings[1] : settings[0];
        const bool first = row.live.empty();
        GameObject* building = Place(row, kind, use->m_objectToGenerate);
        if (!building) return;
        if (first && m_GeneratedBuildingsLeft.size() >= 2 &&
            m_GeneratedBuildingsRight.size() >= 2) {
            const GameObject* left = m_GeneratedBuildingsLeft.back().get();
            const GameObject* right = m_GeneratedBuildingsRight.back().get();
            const GameObject* ahead = Z(right) > Z(left) ? right : left;
            // Leaves a gap of 20 behind the side building that starts farther on. With the last
            // left one at z 90 and the last right one at 100 with size 15, the row starts at 135.
            MoveToZ(building, EndOf(ahead) + 20);
        }
    }
}

void EnvironmentManager::MoveGeneratedObjects() {
    const GameManager* game = GameManager::Instance();
    // Negative z is toward the player: speed 20 and a frame of 0.02 s give a step of -0.4.
    const float step = -(game ? game->m_GameSpeed : 0.0f) * Time::deltaTime();
    MoveRow(m_GeneratedBuildingsLeft, step);
    MoveRow(m_GeneratedBuildingsRight, step);
    MoveRow(m_GeneratedBuildingsMiddle, step);
}

void EnvironmentManager::MoveRow(std::vector<ObjectRef<GameObject>>& live, float step) {
    Prune(live);
    for (size_t i = 0; i < live.size(); ++i) {
        GameObject* building = live[i].get();
        // Moved along world z, so a rotated kind object doesn't turn the direction of travel.
        building->transform()->Translate(Vector3(0, 0, step), Space::World);
        const Buidlings* kind = KindOf(building);
        // With the line at -50, a building at -49.8 and a step of -0.4 ends at -50.2 and is
        // removed; one exactly on the line stays.
        if (kind && Z(building) < kind->m_LastPositionToDestroy) {
            // Leaving the list frees a slot, which the next GenerateBuidlings can fill at the far
            // end.
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
            building->scene()->Destroy(building);
            return; // the ones behind it wait for the next frame
        }
    }
}
