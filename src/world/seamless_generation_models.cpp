/*
 * Builds a strip of equal pieces once at the start, then shifts them each frame and reuses the one
 * that has fallen behind. GenerateObjects records the index of the farthest piece, and
 * MoveGeneratedObjects relies on it to know where the strip ends. That index must follow each
 * wrap, or the next piece would be placed at the wrong end.
 */
#include "world/seamless_generation_models.hpp"

#include "game_flow/game_manager.hpp"
#include "platform/time.hpp"

namespace {
using Axis = SeamlessGenerationModels::EnumAixs;

// Anything but X is read as z; callers rule out Y before they get here.
float Along(const Vector3& p, Axis axis) {
    return axis == Axis::X ? p.x : p.z;
}

Vector3 WithAlong(Vector3 p, Axis axis, float value) {
    (axis == Axis::X ? p.x : p.z) = value;
    return p;
}

bool Scrolls(EnumGameState state) {
    return state == EnumGameState::STARTING || state == EnumGameState::PLAYING ||
           state == EnumGameState::ACCIDENT;
}
} // namespace

// Null means either an index outside the list or a piece that no longer exists, so callers that
// can meet one must check.
GameObject* SeamlessGenerationModels::Piece(int index) const {
    if (index < 0 || index >= static_cast<int>(totalGeneratedObjects.size())) return nullptr;
    return totalGeneratedObjects[static_cast<size_t>(index)].get();
}

void SeamlessGenerationModels::OnCloned(const CloneMap& map) {
    map.Fix(m_objectToGenerate);
    map.Fix(m_ParentTransform);
    // The list refers to scene objects too, so each entry goes through the clone map like the
    // pointers above.
    for (auto& piece : totalGeneratedObjects)
        piece = map.Remap(piece.get());
}

void SeamlessGenerationModels::GenerateObjects() {
    if (!m_objectToGenerate) return;
    Scene* scene = gameObject()->scene();
    for (int i = 0; i < m_numberOfObjectToGenerate; ++i) {
        GameObject* piece = scene->Instantiate(m_objectToGenerate, m_ParentTransform);
        totalGeneratedObjects.emplace_back(piece);
        piece->SetActive(true);
        piece->transform()->setLocalPosition(Vector3(0, 0, 0));
        piece->transform()->setLocalRotation(Quat::identity());
        if (i == 0) continue;
        // Along Y the pieces stay stacked where they were made.
        if (m_MoveAlongAxis != EnumAixs::Y) {
            // Chained from the previous piece's world position: with size 30 and the parent at 0,
            // four pieces stand at 0, 30, 60 and 90, and the last index ends as 3.
            const float behind = Along(Piece(i - 1)->transform()->position(), m_MoveAlongAxis);
            Transform* t = piece->transform();
            t->setPosition(
                WithAlong(t->position(), m_MoveAlongAxis, behind + m_SizeOfGeneratedObject));
        }
        m_LastObjectIndex = i;
    }
}

void SeamlessGenerationModels::MoveGeneratedObjects() {
    GameManager* game = GameManager::Instance();
    if (!game || !Scrolls(game->m_GameState) || m_MoveAlongAxis == EnumAixs::Y) return;
    const float step = -game->m_GameSpeed * Time::deltaTime();
    const Vector3 move = m_MoveAlongAxis == EnumAixs::X ? Vector3(step, 0, 0) : Vector3(0, 0, step);

    // The count may exceed the pieces actually made (content changed after the build).
    const int count =
        std::min(m_numberOfObjectToGenerate, static_cast<int>(totalGeneratedObjects.size()));
    // At most one piece wraps per call, and only after the loop, when the front piece has also
    // made this frame's move. Placing it earlier could use an old position and leave a seam.
    int wrap = -1;
    for (int i = 0; i < count; ++i) {
        GameObject* piece = Piece(i);
        if (!piece) continue;
        piece->transform()->Translate(move, Space::World);
        if (Along(piece->transform()->position(), m_MoveAlongAxis) < m_LastPosition) wrap = i;
    }
    if (wrap < 0) return;
    GameObject* front = Piece(m_LastObjectIndex);
    if (!front) return;
    Transform* moved = Piece(wrap)->transform();
    // With pieces at -30.5, -0.5, 29.5 and 59.5 and the line at -30, the first goes to 59.5 + 30 =
    // 89.5. With a single piece, front and moved are the same and it jumps ahead by its own size.
    const float ahead = Along(front->transform()->position(), m_MoveAlongAxis);
    moved->setPosition(
        WithAlong(moved->position(), m_MoveAlongAxis, ahead + m_SizeOfGeneratedObject));
    m_LastObjectIndex = wrap;
}
