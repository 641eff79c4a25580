#include "persistence/car_info_record.hpp"

#include "persistence/saved_range.hpp"
#include "persistence/saved_text.hpp"
#include "platform/render/material.hpp"
#include "player_car/car.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

using SavedText::FloatText;
using SavedText::LenientFloat;
using SavedText::LenientInt;

namespace CarInfoRecord {
namespace {
// Alpha is not saved; Paint puts it back as 1.
std::string ColourText(const Color& c) {
    return FloatText(c.r) + "," + FloatText(c.g) + "," + FloatText(c.b);
}

// The default record's tyre flag: the first tyre comes with the car.
int DefaultTyreFlag(size_t j) {
    return j == 0 ? 1 : 0;
}

void Paint(Car& car, std::string_view piece, SavedRange::Damage& damage, const std::string& key) {
    std::vector<std::string_view> parts = SavedText::Split(piece, ',');
    auto part = [&](size_t i) { return i < parts.size() ? LenientFloat(parts[i]) : 0.0f; };
    Color colour(part(0), part(1), part(2), 1.0f);
    constexpr SavedRange::Range kChannel{0.0, 1.0};
    for (float channel : {colour.r, colour.g, colour.b})
        if (!kChannel.Holds(channel)) {
            // The default record's paint: the configured colour.
            damage.Add(key + "paint", std::string(piece));
            colour = Color(car.m_Color.r, car.m_Color.g, car.m_Color.b, 1.0f);
            break;
        }
    if (car.m_BodyColor) {
        car.m_BodyColor->SetColor("_Color", colour);
        car.m_BodyColor->SetColor("_NewColor", colour);
    }
    if (car.m_GarageBodyColor) car.m_GarageBodyColor->SetColor("_Color", colour);
    car.m_Color = colour;
}

void TyreFlags(Car& car, std::string_view piece, SavedRange::Damage& damage,
               const std::string& key) {
    std::vector<std::string_view> parts = SavedText::Split(piece, ',');
    std::vector<int>& owned = car.m_TyresLockedStatus;
    bool dropped = false;
    for (size_t j = 0; j < parts.size(); ++j) {
        int flag = LenientInt(parts[j]);
        if (flag != 0 && flag != 1) {
            damage.Add(key + "tyre flag " + std::to_string(j), std::string(parts[j]));
            flag = DefaultTyreFlag(j);
        }
        if (j < owned.size())
            owned[j] = flag;
        else if (flag != 0)
            dropped = true; // the save pads cars with fewer tyres with zeros; only a 1 is lost
    }
    if (dropped)
        std::fprintf(stderr,
                     "lanerush: saved car %d owns tyres it does not have (%zu flags for %zu "
                     "tyres); those flags are ignored\n",
                     car.m_CarID, parts.size(), owned.size());
}

// An upgraded value: above `above`, at most the upgrade cap (or the configured value, for a car
// without upgrades). A hair over the cap is the cap's own rounding.
SavedRange::Range Upgrade(float above, float configured, float cap) {
    const double most = std::max(configured, cap);
    return {std::nextafter(static_cast<double>(above), most + 1.0), most * (1.0 + 1e-6)};
}
} // namespace

std::string Build(const Car& car, int CarID) {
    const CarControls& c = car.m_Controls;
    // The material is asked first, so a colour set on it alone is still saved.
    const Color paint = car.m_BodyColor ? car.m_BodyColor->GetColor("_Color") : car.m_Color;
    std::string record = std::to_string(CarID) + ":" + (car.m_CarLocked ? "0" : "1") + ":" +
                         FloatText(c.m_CarMaxSpeed) + ":" + FloatText(c.TurnLimit) + ":" +
                         FloatText(c.m_BreakDeccleration) + ":" + ColourText(paint) + ":";
    // The count is fixed at kTyreFlags whatever the car offers: a car with five tyres writes its
    // five statuses and then six zeros.
    for (int i = 0; i < kTyreFlags; ++i) {
        // Tyre styles the car does not offer are saved as not bought.
        const int flag =
            i < static_cast<int>(car.m_TyresLockedStatus.size()) ? car.m_TyresLockedStatus[i] : 0;
        record += (i ? "," : "") + std::to_string(flag);
    }
    record += ":" + std::to_string(car.m_selectedTyreInd) + ":" + FloatText(car.m_Milleage) + ":" +
              std::to_string(car.m_CloseCalls) + ":" + FloatText(car.m_TopSpeedDriven);
    return record;
}

std::string Default(const Car& car, int index) {
    // Ends after the close calls, at piece 9, so Apply never reaches its case for the top speed.
    // The three zeros after the bought flag are the upgrades, which Apply takes as "keep the
    // configured value".
    return std::to_string(index) + ":" + (index == 0 ? "1" : "0") +
           ":0:0:0:" + ColourText(car.m_Color) + ":1,0,0,0,0,0,0:0:0:0";
}

void Apply(const std::string& record, const std::vector<std::shared_ptr<Car>>& cars,
           SavedRange::Damage* damage, const std::string& key) {
    SavedRange::Damage own;
    SavedRange::Damage& found = damage ? *damage : own;
    const std::string named = key.empty() ? std::string() : key + " ";
    const std::vector<std::string_view> pieces = SavedText::Split(record, ':');
    const int index = LenientInt(pieces[0]);
    if (index < 0 || index >= static_cast<int>(cars.size()) || !cars[index]) {
        std::fprintf(stderr,
                     "lanerush: a saved car record names car %d, which does not exist; "
                     "it is ignored\n",
                     index);
        return;
    }
    Car& car = *cars[index];
    CarControls& c = car.m_Controls;
    // Zero upgrades keep the configured values: that is how the default record leaves them, and
    // how a value out of its range reads.
    auto upgrade = [&](float& field, std::string_view piece, SavedRange::Range range,
                       const char* what) {
        const float v = LenientFloat(piece);
        if (v == 0.0f) return;
        if (range.Holds(v))
            field = v;
        else
            found.Add(named + what, std::string(piece));
    };
    // Figures the record alone holds: out of range, they read as the default record's 0.
    auto figure = [&](auto& field, auto v, std::string_view piece, SavedRange::Range range,
                      const char* what) {
        if (range.Holds(static_cast<double>(v))) {
            field = v;
        } else {
            found.Add(named + what, std::string(piece));
            field = 0;
        }
    };
    constexpr double kMostInt = 2147483647.0;
    for (size_t i = 1; i < pieces.size() && i < 11; ++i) {
        std::string_view piece = pieces[i];
        switch (i) {
        case 1:
            car.m_CarLocked = LenientInt(piece) == 0;
            if (car.m_CarLocked && index == 0) {
                // The first car is the one a new player owns: a damaged record must not leave
                // the player with no car to drive.
                car.m_CarLocked = false;
                std::fprintf(stderr, "lanerush: the saved record of the first car reads as not "
                                     "bought; the first car stays owned\n");
            }
            break;
        case 2:
            upgrade(c.m_CarMaxSpeed, piece,
                    Upgrade(c.m_CarMinSpeed, c.m_CarMaxSpeed, c.m_CarMaxUpgradableSpeed),
                    "top speed");
            break;
        case 3:
            upgrade(c.TurnLimit, piece,
                    Upgrade(0.0f, c.TurnLimit,
                            c.m_CarMaxUpgradableHandling / CarControls::kHandlingRatingScale),
                    "handling");
            break;
        case 4:
            upgrade(c.m_BreakDeccleration, piece,
                    Upgrade(0.0f, c.m_BreakDeccleration,
                            c.m_CarMaxUpgradableBrakes / CarControls::kBrakeRatingScale),
                    "brakes");
            break;
        case 5:
            Paint(car, piece, found, named);
            break;
        case 6:
            TyreFlags(car, piece, found, named);
            break;
        case 7: {
            const double last = static_cast<double>(car.m_TyresLockedStatus.size()) - 1.0;
            figure(car.m_selectedTyreInd, LenientInt(piece), piece, {0.0, std::max(last, 0.0)},
                   "fitted tyre");
            break;
        }
        case 8:
            figure(car.m_Milleage, LenientFloat(piece), piece, {0.0, SavedRange::kMostKm},
                   "distance");
            break;
        case 9:
            figure(car.m_CloseCalls, LenientInt(piece), piece, {0.0, kMostInt}, "close calls");
            break;
        case 10: {
            // Not in the default record: out of range, the value before stays.
            const float v = LenientFloat(piece);
            if (SavedRange::Range{0.0, SavedRange::kFastestKmh}.Holds(v))
                car.m_TopSpeedDriven = v;
            else
                found.Add(named + "top speed driven", std::string(piece));
            break;
        }
        }
    }
    if (!damage) own.Say();
}
} // namespace CarInfoRecord
