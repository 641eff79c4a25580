// The five scenery environments and the endless buildings beside the road. Choosing an
// environment switches its textures, scenery and building kinds on and starts the run; while a
// run is under way both side rows are kept full of randomly varied buildings, and from time to
// time a middle row stands in their place for a stretch. Everything scrolls toward the player
// at the game speed.
#pragma once

#include "platform/scene.hpp"

#include <memory>
#include <optional>
#include <vector>

class Texture;

enum class EnumEnvironment : int { CITY = 0, DESERT = 1, GREEN_VILLAGE = 2, JUNGLE = 3, SNOWY = 4 };

// "CITY", "DESERT", "GREEN_VILLAGE", "JUNGLE", "SNOWY": the saved key of each environment.
const char* EnvironmentName(EnumEnvironment type);
// The type of a name in any letter case; nothing for any other name.
std::optional<EnumEnvironment> EnvironmentFromName(const std::string& name);
// Every environment's name, as a message lists them: "CITY, DESERT, ... or SNOWY".
std::string EnvironmentNames();

// One environment as the scene prepares it.
struct environment {
    EnumEnvironment environmentType = EnumEnvironment::CITY;
    std::shared_ptr<Texture> m_GroundTexture;
    std::shared_ptr<Texture> m_RoadTexture;
    // Their children are the building kinds of each row; the middle may have none.
    GameObject* m_BuildingsParentRight = nullptr;
    GameObject* m_BuildingsParentLeft = nullptr;
    GameObject* m_BuildingsParentMiddle = nullptr;
    // Availability despite the name: 1 = available, 0 = locked.
    int m_Locked = 0;
    // Total distance (km) the player must have passed for it to become available.
    float m_DistanceToUnlock = 0;
    std::shared_ptr<Texture> m_GroundTextureNormal; // may be none
    // Root of the environment's own scenery, inactive until chosen.
    GameObject* m_EnvironmentParent = nullptr;
};

class EnvironmentManager : public ComponentOf<EnvironmentManager> {
public:
    static EnvironmentManager* Instance() { return FindInstance<EnvironmentManager>(); }
    static constexpr EnumEnvironment kLastEnvironment = EnumEnvironment::SNOWY;

    std::vector<environment> m_Environments;
    // The two ground strips and the road whose material textures are switched.
    GameObject* m_GroundLeft = nullptr;
    GameObject* m_GroundRight = nullptr;
    GameObject* m_Road = nullptr;
    // Building kinds of the chosen environment.
    std::vector<GameObject*> m_BuildingsLeft;
    std::vector<GameObject*> m_BuildingsRight;
    std::vector<GameObject*> m_BuildingsMiddle;
    // Live buildings of each row, oldest first.
    std::vector<ObjectRef<GameObject>> m_GeneratedBuildingsLeft;
    std::vector<ObjectRef<GameObject>> m_GeneratedBuildingsRight;
    std::vector<ObjectRef<GameObject>> m_GeneratedBuildingsMiddle;
    // Roots of the garage, of the road world and of the start-menu set, which the menus
    // switch on and off.
    GameObject* m_Garage = nullptr;
    GameObject* m_EnvironmentParent = nullptr;
    GameObject* m_StartingMEnuEnvir = nullptr;
    // The chosen environment; none until one is chosen.
    std::optional<environment> m_SelectedEnvironment;

    int m_numberOfObjectToGenerateAtOnce = 5; // live buildings kept in each row
    // Buildings still to place in the current run of each row, and that run's kind.
    int m_BuildingRepeatitionLeft = 0;
    int m_BuildingRepeatitionRight = 0;
    int m_BuildingRepeatitionMiddle = 0;
    int m_randBuildingSelectLeft = 0;
    int m_randBuildingSelectRight = 0;
    int m_randBuildingSelectMiddel = 0;
    // Counted toward the next middle run (s), its random bounds and the current wait.
    float m_timerForMiddleBuilding = 0;
    float m_minTimeToGenerateMiddleBuilding = 30;
    float m_maxtTmeToGenerateMiddleBuilding = 60;
    float m_timeToGenerateMiddleBuilding = 100;
    // The next building of that side starts right after the middle row.
    bool m_continueAfterMiddleLeft = false;
    bool m_continueAfterMiddleRight = false;

    // Chooses an available environment and starts play in it; a locked or unknown one changes
    // nothing at all.
    void SetEnvironment(EnumEnvironment type);
    // Whether SetEnvironment would drive there: a record of that type whose lock is off.
    bool IsAvailable(EnumEnvironment type) const;

    // Only while playing or after an accident; in every other state the buildings stand still.
    void Update() override;
    void GenerateBuidlings();
    void MoveGeneratedObjects();

private:
    // One row's fields, so the left and right rows share the steps.
    struct Row {
        std::vector<GameObject*>& kinds;
        std::vector<ObjectRef<GameObject>>& live;
        int& repetition;
        int& kind;
        bool* continueAfterMiddle;
    };
    Row Left();
    Row Right();
    Row Middle();

    void GenerateSideRow(Row row);
    void GenerateMiddleRow();
    // Draws the next run of a row if the current one is used up and takes one building from it;
    // the kind object of the building to place.
    GameObject* TakeFromRun(Row row);
    // Copies a model under its kind object, appends it to the row and shows it at the kind's
    // place.
    GameObject* Place(Row row, GameObject* kind, const GameObject* model);
    void MoveRow(std::vector<ObjectRef<GameObject>>& live, float step);
};
