/*
 * Keeps a single board in a function static for every caller.
 */
#include "platform/sdk/house_ad_board.hpp"

HouseAdBoard& HouseAdBoard::Get() {
    static HouseAdBoard board;
    return board;
}
