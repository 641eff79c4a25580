/*
 * Turns a car's state into a line of text and back. Fields are known only by their position
 * between colons, so Build, Default and the switch in Apply must keep the same order. Build reads
 * the live car, Default makes a shorter line for a car without a save, and Apply writes either
 * kind into the car list, handing the colour to Paint and the tyre flags to TyreFlags.
 */
#include "persistence/car_info_record.hpp"

#include "persistence/saved_text.hpp"
#include "platform/render/material.hpp"
#include "player_car/car.hpp"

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

void Paint(Car& car, std::string_view piece) {
    std::vector<std::string_view> parts = SavedText::Split(piece, ',');
    // A component missing from the text counts as 0, so "0.5,0.2" gives red 0.5, green 0.2 and
    // blue 0.
    auto part = [&](size_t i) { return i < parts.size() ? LenientFloat(parts[i]) : 0.0f; };
    const Color colour(part(0), part(1), part(2), 1.0f);
    if (car.m_BodyColor) {
        car.m_BodyColor->SetColor("_Color", colour);
        car.m_BodyColor->SetColor("_NewColor", colour);
    }
    if (car.m_GarageBodyColor) car.m_GarageBodyColor->SetColor("_Color", colour);
    // Kept even when the car has no material, because Build falls back to m_Color in that case.
    car.m_Color = colour;
}

void TyreFlags(Car& car, std::string_view piece) {
    std::vector<std::string_view> parts = SavedText::Split(piece, ',');
    // Flags match tyres by position, and tyres the text does not reach keep their status: the
    // seven flags of the default record set tyres 0 to 6 of a nine-tyre car and leave 7 and 8
    // alone.
    std::vector<int>& owned = car.m_TyresLockedStatus;
    bool dropped = false;
    for (size_t j = 0; j < parts.size(); ++j) {
        const int flag = LenientInt(parts[j]);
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

void Apply(const std::string& record, const std::vector<std::shared_ptr<Car>>& cars) {
    const std::vector<std::string_view> pieces = SavedText::Split(record, ':');
    const int index = LenientInt(pieces[0]);
    // Checked before anything is written, so a refused record leaves no car half changed.
    if (index < 0 || index >= static_cast<int>(cars.size()) || !cars[index]) {
        std::fprintf(stderr,
                     "lanerush: a saved car record names car %d, which does not exist; "
                     "it is ignored\n",
                     index);
        return;
    }
    Car& car = *cars[index];
    CarControls& c = car.m_Controls;
    // Zero upgrades keep the configured values: that is how the default record leaves them.
    auto keepUnlessZero = [](float& field, std::string_view piece) {
        // A piece of 0 leaves the field as configured, while 180 replaces it. A real upgrade value
        // of 0 therefore cannot be restored from a record.
        if (float v = LenientFloat(piece); v != 0.0f) field = v;
    };
    // Piece 0 was the index and is already used. A short record just ends the loop early, leaving
    // the later fields as they were, and pieces from 11 on are ignored.
    for (size_t i = 1; i < pieces.size() && i < 11; ++i) {
        std::string_view piece = pieces[i];
        switch (i) {
        case 1:
            // The record stores "bought", the opposite of m_CarLocked: 0 locks the car and any
            // other number unlocks it.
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
            keepUnlessZero(c.m_CarMaxSpeed, piece);
            break;
        case 3:
            keepUnlessZero(c.TurnLimit, piece);
            break;
        case 4:
            keepUnlessZero(c.m_BreakDeccleration, piece);
            break;
        case 5:
            Paint(car, piece);
            break;
        case 6:
            TyreFlags(car, piece);
            break;
        case 7:
            car.m_selectedTyreInd = LenientInt(piece);
            break;
        case 8:
            car.m_Milleage = LenientFloat(piece);
            break;
        case 9:
            car.m_CloseCalls = LenientInt(piece);
            break;
        case 10:
            car.m_TopSpeedDriven = LenientFloat(piece);
            break;
        }
    }
}
} // namespace CarInfoRecord
