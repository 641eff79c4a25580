/*
 * Hands out one shared board, built on the first call.
 */
#include "platform/sdk/game_services_board.hpp"

GameServicesBoard& GameServicesBoard::Get() {
    static GameServicesBoard board;
    return board;
}
