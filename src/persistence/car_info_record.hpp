// The saved record of one car of the garage: bought, upgrades, paint, tyres and best-run
// figures, as one line of text
//   index:bought:speed:handling:brakes:r,g,b:tyre flags:fitted tyre:distance:close calls:top speed
#pragma once

#include <memory>
#include <string>
#include <vector>

class Car;
namespace SavedRange {
class Damage;
}

namespace CarInfoRecord {
inline constexpr int kTyreFlags = 11;

// The record of `car` saved under index CarID; the paint comes from its body material.
std::string Build(const Car& car, int CarID);

// What stands in for a car never saved: bought only for index 0, the configured paint, the
// first tyre bought, nothing driven. Shorter than a saved record, so it leaves the configured
// speed, handling, brakes, later tyre flags and top speed alone.
std::string Default(const Car& car, int index);

// Reads a record leniently (unreadable numbers are 0) and applies it to the car its first
// field names. A record naming no car changes nothing; tyre flags past the car's tyres are
// dropped. The first car (index 0) is never locked by a record. Each says so in one line on
// stderr. A field outside its range (an upgrade past the car's cap, a paint channel past 1, a
// tyre flag other than 0 or 1, a negative figure) reads as the default record's and is added to
// `damage` named after `key`; without `damage` they are said in one line at the end.
void Apply(const std::string& record, const std::vector<std::shared_ptr<Car>>& cars,
           SavedRange::Damage* damage = nullptr, const std::string& key = "");
} // namespace CarInfoRecord
