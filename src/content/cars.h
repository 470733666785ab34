#pragma once
// The cars: the eleven of the garage with their ratings, cost and image, the opponent's image,
// the shape and size of the player's car in the race, and how ratings become handling.
//
// Cars are numbered 1 to kCarCount as the garage and the profile count them. The ratings here
// are a new profile's; the profile keeps its own copy under the save file's names (`acc`,
// `spd`, `brk`).

#include <array>
#include <cstddef>

namespace skidline::content {

// A car's three ratings, 1 to 10, as the garage shows them in bars.
struct Ratings {
    int acceleration = 1, topSpeed = 1, steering = 1;
};

struct Car {
    const char* image;  // under "Images/", without ".png"
    Ratings ratings;
    long long cost;  // coins; car 1 is the one every profile starts with
};

inline constexpr std::array<Car, 11> kCars = {{
    {"car10", {1, 1, 2}, 0},
    {"car11", {2, 2, 2}, 5000},
    {"car12", {3, 2, 3}, 8000},
    {"car13", {4, 3, 2}, 13000},
    {"car14", {5, 3, 3}, 20000},
    {"car15", {4, 6, 4}, 23000},
    {"car16", {5, 5, 5}, 26000},
    {"car17", {7, 5, 6}, 30000},
    {"car18", {7, 6, 7}, 35000},
    {"car19", {7, 8, 7}, 50000},
    {"car20", {10, 10, 10}, 250000},
}};
inline constexpr int kCarCount = static_cast<int>(kCars.size());

// Car `number` (1 to kCarCount); the first car for any other number.
const Car& car(int number);

inline constexpr const char* kOpponentImage = "car5";

// The player's car as the race shows it: half the image's size, nose up, and its outline about
// its centre as (x, y) pairs.
inline constexpr float kShownWidth = 64, kShownHeight = 128;
inline constexpr std::array<float, 16> kOutline = {-1, -63, 19,  -56, 25,  -32, 25,  49,
                                                   2,  58,  -26, 49,  -27, -33, -21, -55};

// The driving constants a car's ratings give: each is a base plus a step per rating point.
// Braking (and pulling out of reverse) grows with the acceleration rating.
struct Handling {
    double acceleration = 0, braking = 0, topSpeed = 0, steering = 0;
};
struct HandlingRule {
    double base, perPoint;
    constexpr double at(int rating) const { return base + perPoint * rating; }
};
inline constexpr HandlingRule kAcceleration{130, 15}, kBraking{80, 25}, kTopSpeed{220, 15},
    kSteering{0.8, 0.08};

constexpr Handling handlingOf(Ratings r) {
    return {kAcceleration.at(r.acceleration), kBraking.at(r.acceleration), kTopSpeed.at(r.topSpeed),
            kSteering.at(r.steering)};
}

}  // namespace skidline::content
