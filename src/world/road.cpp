#include "world/road.hpp"

#include "game_flow/game_manager.hpp"
#include "platform/render.hpp"
#include "platform/time.hpp"

#include <cmath>

void Road::Update() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    const EnumGameState state = game->m_GameState;
    if (state != EnumGameState::STARTING && state != EnumGameState::PLAYING &&
        state != EnumGameState::ACCIDENT)
        return;
    // This road's own material instance: other surfaces sharing the material keep their offset.
    auto* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (std::shared_ptr<Material> material = renderer ? renderer->material() : nullptr)
        material->SetTextureOffset("_MainTex", Vector2(offset, 0));
    // One repeat looks the same as the next: staying within one keeps the float precise on
    // long drives.
    offset += Time::deltaTime() * game->m_GameSpeed / scaleFactor;
    offset -= std::floor(offset);
}
