// Arbitrary text through the two saved records a damaged or hand-edited store can hand the
// game: the car info record and the daily-reward text. Neither may crash, overflow or read out
// of bounds, and what the game writes back must read back the same.
#include "game_flow/daily_reward.hpp"
#include "persistence/car_info_record.hpp"
#include "platform/render/material.hpp"
#include "player_car/car.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::vector<std::shared_ptr<Car>> Garage() {
    std::vector<std::shared_ptr<Car>> cars;
    for (int i = 0; i < 3; ++i) {
        auto car = std::make_shared<Car>();
        car->m_CarID = i;
        car->m_CarLocked = i != 0; // the content's first car is always owned
        car->m_BodyColor = std::make_shared<Material>();
        car->m_GarageBodyColor = std::make_shared<Material>();
        car->m_TyresLockedStatus.assign(i == 2 ? 8 : 11, 0); // one car with fewer tyres
        cars.push_back(car);
    }
    return cars;
}

void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto cars = Garage();
    CarInfoRecord::Apply(text, cars);
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        const std::string saved = CarInfoRecord::Build(*cars[i], i);
        auto again = Garage();
        CarInfoRecord::Apply(saved, again);
        Check(CarInfoRecord::Build(*again[i], i) == saved);
    }

    DateTimeInfo record;
    DailyReward::Parse(text, record);
    const std::string saved = DailyReward::Text(record);
    DateTimeInfo again;
    DailyReward::Parse(saved, again);
    Check(DailyReward::Text(again) == saved);
    // What the refresh works out from a record, whatever numbers it holds.
    const LocalDateTime now{2027, 3, 3, 10, 20, 30};
    DailyReward::DaysSinceRecord(record, now);
    DailyReward::AtOrAfterRecordClock(record, now);
    DailyReward::CountdownText((static_cast<long long>(record.m_Hour) - now.hour) * 3600 +
                               (static_cast<long long>(record.m_Secs) - now.second));
    return 0;
}
