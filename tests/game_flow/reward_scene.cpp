/*
 * Builds, object by object, the panels that the daily reward and the wallet write to, and runs
 * them in a test scene under a manual clock. The helpers at the top create named UI nodes and text
 * labels under a parent. The panel builder uses them to fill the menu controller's panel fields
 * and a struct of the parts that tests read back. The fixture installs the clock, builds the scene
 * and steps one frame, so a test can change the time or the open menu and then ask for a refresh.
 */
#include "game_flow/reward_scene.hpp"

#include "platform/prefs.hpp"
#include "platform/render/screen.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/game_state.hpp"

namespace {
GameObject* Node(Scene& scene, const std::string& name, GameObject* parent) {
    return CreateUIObject(scene, name, parent ? parent->transform() : nullptr);
}

Text* Label(Scene& scene, const std::string& name, GameObject* parent) {
    return Node(scene, name, parent)->AddComponent<Text>();
}
} // namespace

void BuildRewardPanels(Scene& scene, MenuManager& menu, RewardPanels& out) {
    GameObject* canvas = Node(scene, "RewardCanvas", nullptr);
    out.startMenu = Node(scene, "StartMenu", canvas);

    menu.m_PnlDailyReward = Node(scene, "PnlDailyReward", canvas);
    for (int i = 0; i < DailyReward::kTiles; ++i) {
        GameObject* tile = Node(scene, "Day" + std::to_string(i), menu.m_PnlDailyReward);
        out.tiles[i] = Label(scene, "Text", tile);
        Node(scene, "Amount", tile);
    }

    // Child order counts here: the cash block is the wallet's third child, and its text follows an
    // icon, so its path by index is {2, 1}.
    menu.m_Money = Node(scene, "Wallet", canvas);
    GameObject* distance = Node(scene, "Distance", menu.m_Money);
    Node(scene, "Icon", distance);
    out.distance = Label(scene, "Text", distance);
    GameObject* coins = Node(scene, "Coins", menu.m_Money);
    out.coins = Label(scene, "Text", coins);
    GameObject* cash = Node(scene, "Cash", menu.m_Money);
    Node(scene, "Icon", cash);
    out.cash = Label(scene, "Text", cash);

    menu.m_PnlItemRecived = Node(scene, "PnlItemRecived", canvas);
    Label(scene, "Title", menu.m_PnlItemRecived);
    GameObject* rows = Node(scene, "Rows", menu.m_PnlItemRecived);
    out.cashRow = Node(scene, "Cash", rows);
    out.amount = Label(scene, "Amount", out.cashRow);
    out.environmentRow = Node(scene, "EnvironmentUnlocked", rows);
    menu.m_PnlItemRecived->SetActive(false);
}

void RewardSceneTest::SetUp() {
    ResetGameState();
    clock = std::make_shared<ManualClock>(kStart);
    // Installed before the harness exists, so scene code that reads the clock while starting gets
    // kStart.
    DeviceClock::Use(clock);
    h = std::make_unique<Harness>([this](Scene& scene) {
        BuildTestScene(scene, t);
        BuildRewardPanels(scene, *t.menu, p);
    });
    h->Step();
}

void RewardSceneTest::TearDown() {
    // The scene goes first, while the manual clock is still installed.
    h.reset();
    DeviceClock::Use(nullptr);
    ResetGameState();
}

void RewardSceneTest::Refresh() {
    // Pushes the one-second timer past its mark, so the call below refreshes without waiting for
    // frames.
    t.game->timerforOneSec = 2;
    t.game->UpdateTimeForDailyReward();
}

void RewardSceneTest::SetPanelOpen(bool open) {
    // Sets the selected menu and leaves the panel object's active state alone.
    t.menu->m_SelectedMenu = open ? EnumMenus::DailyReward : EnumMenus::Start;
}
