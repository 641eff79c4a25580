#include "menus/run_payout.hpp"

#include "game_flow/global_info.hpp"
#include "platform/saturate.hpp"

using Saturate::Truncate;

RowCash RowCashOf(const RunCounters& run) {
    RowCash cash;
    cash.distance =
        Truncate(run.distance * static_cast<float>(GlobalInfo::g_CashForDistanceCovered));
    cash.closeCalls = Saturate::Multiply(run.closeCalls, GlobalInfo::g_CashForCloseCall);
    cash.aboveHundred =
        Truncate(run.timeAboveHundred * static_cast<float>(GlobalInfo::g_CashForTimeAbove100));
    cash.oppositeLane = Truncate(run.timeInOppositeLane *
                                 static_cast<float>(GlobalInfo::g_CashForTimeInOppositeLane));
    return cash;
}

int ScoreOf(const RunCounters& run) {
    return Truncate(run.distance + static_cast<float>(run.closeCalls) + run.timeAboveHundred);
}

bool UnlockThresholdCrossed(float total, float gained) {
    // An environment opens once the total is past its distance, so a total standing exactly on
    // one still has that unlock to come.
    for (float threshold : {5.0f, 10.0f, 15.0f, 25.0f})
        if (total <= threshold && total + gained > threshold) return true;
    return false;
}

int RowCash::Total() const {
    using Saturate::Add;
    return Add(Add(distance, closeCalls), Add(aboveHundred, oppositeLane));
}
