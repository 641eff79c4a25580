/*
 * Asks for a driver name and lists the best runs, following GameServicesBoard frame by frame.
 * Update opens or closes the name field as the board's wish changes, feeds it the text typed in
 * that frame and redraws it, while LateUpdate handles Enter. The answer goes back through
 * AnswerName, with no value for a refusal. The leaderboard's cells are built once and refilled on
 * the frame it opens. Text input begins in OpenNameField and must end through CloseNameField,
 * which OnDisable also calls.
 */
#include "scene/screens/game_services_screens.hpp"

#include "menus/menu_focus.hpp"
#include "platform/format.hpp"
#include "platform/input.hpp"
#include "platform/sdk/game_services_board.hpp"
#include "platform/time.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "scene/screens/screen_kit.hpp"

#include <cctype>
#include <cmath>

namespace {
using namespace Kit;

constexpr const char* kAdjectives[] = {"Swift", "Night", "Turbo", "Silver", "Lucky",
                                       "Red",   "Quiet", "Wild",  "Iron",   "Neon"};
constexpr const char* kNouns[] = {"Falcon", "Comet", "Drifter", "Rider", "Fox",
                                  "Arrow",  "Storm", "Racer",   "Wolf",  "Pilot"};
// The product of the two table sizes. SuggestedName splits an index into tens and units of ten
// words each, so a table of another length means changing its divisors too.
constexpr int kNames = 10 * 10;
constexpr int kNameSize = 48;
constexpr float kCaretBlink = 1.0f; // seconds a blink takes, shown for the first half

// The start of the last UTF-8 character of a non-empty text.
size_t LastCharacter(const std::string& text) {
    // The text must not be empty, or size() - 1 wraps round. For "aé", bytes 61 C3 A9, the walk
    // starts at 2, steps back over the continuation byte A9 and stops at 1, so erasing from there
    // removes both bytes.
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    return i;
}

// Counts the bytes that do not continue a character: "aé" is three bytes but two characters, so
// accented letters use up the name limit like plain ones.
int CharacterCount(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

// The units digit picks the adjective and the tens digit shifts the noun, so the 100 indices give
// 100 different pairs. Index 37 takes adjective 7 and noun (3 + 37) % 10 = 0, "Wild Falcon". The
// index must not be negative.
std::string GameServicesScreens::SuggestedName() const {
    const int i = m_NameIndex % kNames;
    return std::string(kAdjectives[i % 10]) + " " + kNouns[(i / 10 + i) % 10];
}

void GameServicesScreens::Shuffle() {
    // A stride prime to the count walks every name before one comes back.
    m_NameIndex = (m_NameIndex + 37) % kNames;
    m_Name = SuggestedName();
    m_Suggested = true;
}

void GameServicesScreens::FillLeaderboard() {
    const GameServicesBoard& board = GameServicesBoard::Get();
    for (int r = 0; r < kRows; ++r) {
        const bool used = r < static_cast<int>(board.rows.size());
        for (Text* cell : m_Rows[r])
            cell->gameObject()->SetActive(used);
        if (!used) continue;
        const LeaderboardEntry& e = board.rows[r];
        const std::string values[6] = {"#" + std::to_string(r + 1),
                                       Format::Int(e.score),
                                       e.player,
                                       e.car,
                                       Format::Title(e.environment),
                                       e.date};
        const Color color = e.player == board.player ? kGold : kText;
        for (int c = 0; c < 6; ++c) {
            m_Rows[r][c]->text = values[c];
            m_Rows[r][c]->color = c == 0 || c == 5 ? kTextDim : color;
        }
    }
    m_TxtEmpty->gameObject()->SetActive(board.rows.empty());
}

std::string GameServicesScreens::NameToSend() const {
    const size_t first = m_Name.find_first_not_of(' ');
    // A name of spaces alone would otherwise pass npos to substr as its start, which throws. For "
    // Ann Lee " first is 2 and the last letter is at 8, so 7 characters are kept, the inner space
    // among them.
    if (first == std::string::npos) return "";
    return m_Name.substr(first, m_Name.find_last_not_of(' ') - first + 1);
}

void GameServicesScreens::SignIn() {
    const std::string name = NameToSend();
    // Enter gets here without passing the button, so an empty name has to be refused here as well.
    if (!m_Asking || name.empty()) return;
    CloseNameField();
    GameServicesBoard::Get().AnswerName(name);
}

void GameServicesScreens::OpenNameField() {
    m_Asking = true;
    // m_NameIndex outlives the closing of the field, so reopening offers the last suggestion
    // reached and drops what was typed.
    m_Name = SuggestedName();
    m_Suggested = true;
    m_CaretClock = 0;
    Input::BeginTextInput();
}

void GameServicesScreens::CloseNameField() {
    // Update, SignIn and OnDisable can each close the same field; the guard keeps one EndTextInput
    // to one BeginTextInput.
    if (!m_Asking) return;
    m_Asking = false;
    Input::EndTextInput();
}

void GameServicesScreens::OnDisable() {
    CloseNameField();
}

void GameServicesScreens::Type(const std::string& typed) {
    for (size_t i = 0; i < typed.size(); ++i) {
        if (typed[i] == '\b') {
            // Backspace on a suggestion clears it whole, and the empty check below then keeps
            // LastCharacter from an empty text.
            if (m_Suggested) m_Name.clear();
            if (!m_Name.empty()) m_Name.erase(LastCharacter(m_Name));
        } else {
            // Gathers a whole UTF-8 character, so the limit cannot cut one in half. For a two-byte
            // character at i = 0, end becomes 2 and i is set to 1, which the loop's ++i moves on
            // to 2.
            size_t end = i + 1;
            while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80)
                ++end;
            if (m_Suggested) m_Name.clear();
            if (CharacterCount(m_Name) < kMaxNameLength) m_Name += typed.substr(i, end - i);
            i = end - 1;
        }
        m_Suggested = false;
        m_CaretClock = 0; // the caret stays on while typing
    }
}

void GameServicesScreens::ShowName() {
    m_CaretClock += Time::unscaledDeltaTime();
    // At a clock of 1.3 the remainder 0.3 is under 0.5 and the caret shows; at 1.7 it does not. It
    // is added to the label alone, so m_Name stays free of it.
    const bool caret = std::fmod(m_CaretClock, kCaretBlink) < kCaretBlink * 0.5f;
    m_TxtName->text = m_Name + (caret ? "|" : "");
    m_TxtName->color = m_Suggested ? kGold : kText;
    if (m_BtnSignIn) m_BtnSignIn->setInteractable(!NameToSend().empty());
}

void GameServicesScreens::LateUpdate() {
    if (!m_Asking || !Input::GetKeyDown(KeyCode::Return)) return;
    // With the focus frame on a control, Enter is that control's press.
    const MenuFocus* focus = MenuFocus::Instance();
    if (focus && focus->focused()) return;
    SignIn();
}

void GameServicesScreens::Update() {
    const GameServicesBoard& board = GameServicesBoard::Get();
    if (m_PnlSignIn) {
        const bool wanted = board.nameWanted();
        if (wanted && !m_Asking)
            OpenNameField();
        else if (!wanted && m_Asking)
            CloseNameField();
        // Comes after OpenNameField, so text from the opening frame already acts on the fresh
        // suggestion, and before ShowName, so it appears in the same frame.
        if (wanted) Type(Input::inputString());
        m_PnlSignIn->SetActive(wanted);
        ShowName();
    }
    if (m_PnlLeaderboard) {
        // Filled only on the change from hidden to shown, so runs added while the table is open
        // appear when it next opens.
        if (board.leaderboardShown && !m_ShownLeaderboard) FillLeaderboard();
        m_ShownLeaderboard = board.leaderboardShown;
        m_PnlLeaderboard->SetActive(board.leaderboardShown);
    }
}

GameServicesScreens* BuildGameServicesScreens(ScreenKit& kit, Transform* canvas) {
    // The component sits on its own object beside the panels: on a panel, hiding that panel would
    // stop the Update that has to show it again.
    GameObject* root = CreateUIObject(kit.scene, "GameServices", canvas);
    auto* screens = root->AddComponent<GameServicesScreens>();
    ObjectRef<GameServicesScreens> ref(screens);

    // The sign-in panel.
    GameObject* signIn = kit.Screen("PnlSignIn", canvas, &kScrim);
    screens->m_PnlSignIn = signIn;
    Transform* s = signIn->transform();
    kit.Card("Card", s, kCentre, {0, 0}, {1100, 640});
    kit.Label("TxtTitle", s, "SIGN IN", kHeadingSize, kCentre, {0, 230}, {900, 80});
    kit.Label("TxtHint", s, "Type a driver name for the leaderboard.", kBodySize, kCentre, {0, 150},
              {1000, 60}, TextAnchor::MiddleCenter, kTextDim);
    Image* field = kit.Card("Name", s, kCentre, {-110, 30}, {700, 120}, kCardRaised, 24);
    screens->m_TxtName = kit.Label("TxtName", field->transform(), "", kNameSize, kCentre, {0, 0},
                                   {652, 110}, TextAnchor::MiddleLeft);
    Button* shuffle = kit.TextButton("BtnShuffle", s, "SHUFFLE", kCentre, {360, 30}, {200, 120},
                                     kNeutral, kSmallSize);
    ScreenKit::OnClick(shuffle, [ref] {
        if (GameServicesScreens* me = ref.get()) me->Shuffle();
    });
    Button* no =
        kit.TextButton("BtnNotNow", s, "NOT NOW", kCentre, {-220, -180}, {380, 130}, kNeutral);
    // Leaves the name field open; Update closes it once nameWanted() turns false.
    ScreenKit::OnClick(no, [] { GameServicesBoard::Get().AnswerName(std::nullopt); });
    Button* yes =
        kit.TextButton("BtnSignIn", s, "SIGN IN", kCentre, {220, -180}, {380, 130}, kPrimary);
    screens->m_BtnSignIn = yes;
    ScreenKit::OnClick(yes, [ref] {
        if (GameServicesScreens* me = ref.get()) me->SignIn();
    });
    signIn->SetActive(false);

    // The leaderboard.
    GameObject* board = kit.Screen("PnlLeaderboard", canvas, &kScrim);
    screens->m_PnlLeaderboard = board;
    Transform* b = board->transform();
    // The card's top stays below the top advert strip, which the start menu keeps up.
    kit.Card("Card", b, kCentre, {0, -30}, {1400, 900});
    kit.Label("TxtTitle", b, "BEST RUNS", kHeadingSize, kCentre, {0, 365}, {1000, 80});
    // Left edges of the columns. Labels are placed by their centres, hence the half width added
    // below: SCORE lands at -590 + 95 = -495.
    const float columns[6] = {-660, -590, -400, -70, 150, 450};
    const float widths[6] = {70, 190, 330, 220, 300, 210};
    const char* heads[6] = {"", "SCORE", "DRIVER", "CAR", "PLACE", "DATE"};
    for (int c = 0; c < 6; ++c)
        kit.Label(std::string("Head") + heads[c], b, heads[c], kSmallSize - 4, kCentre,
                  {columns[c] + widths[c] / 2, 295}, {widths[c], 44}, TextAnchor::MiddleLeft,
                  kTextDim);
    // Row 9 lies at 235 - 522 = -287 and its lower edge at -315, just above the CLOSE button's top
    // at -335, so more rows would need a smaller step.
    for (int r = 0; r < GameServicesScreens::kRows; ++r)
        for (int c = 0; c < 6; ++c)
            screens->m_Rows[r][c] =
                kit.Label("Row" + std::to_string(r) + "_" + std::to_string(c), b, "",
                          kBodySize - 12, kCentre, {columns[c] + widths[c] / 2, 235.0f - r * 58.0f},
                          {widths[c], 56}, TextAnchor::MiddleLeft);
    screens->m_TxtEmpty =
        kit.Label("TxtEmpty", b, "No runs yet: beat your high score to get on the board.",
                  kBodySize, kCentre, {0, 60}, {1400, 60}, TextAnchor::MiddleCenter, kTextDim);
    Button* close =
        kit.TextButton("BtnClose", b, "CLOSE", kCentre, {0, -395}, {380, 120}, kPrimary);
    ScreenKit::OnClick(close, [] { GameServicesBoard::Get().CloseLeaderboard(); });
    board->SetActive(false);
    return screens;
}
