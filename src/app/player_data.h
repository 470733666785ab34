#pragma once
// `playerData`: the player's progress and choices, kept in "playerData.txt" in the documents
// folder as one JSON object with these field names (lists as arrays, entry 1 first).
//
// Lists are indexed from 1 as the game's design counts them: `best[track]`, `var[mission]`,
// `car[n]`, `acc[n]`; use the 1-based accessors, never the vectors' own indices.
//
// A PlayerData made with no arguments holds the defaults of a new profile. Saving is
// `Game::saveProfile()` (the design's `playerData.save`).

#include <cstddef>
#include <utility>
#include <vector>

namespace skidline::app {

template <typename T>
class OneBasedList {
  public:
    OneBasedList() = default;
    OneBasedList(size_t size, T value) : items_(size, value) {}
    explicit OneBasedList(std::vector<T> items) : items_(std::move(items)) {}

    // Entry i, counted from 1. Reading past the end gives T(); writing past it grows the list.
    // There is no entry 0: reading it gives T(), and what is written to it is dropped (the
    // reference is to a spare value outside the list), so a track or mission number of 0 from
    // a damaged profile can neither read nor write before the list.
    T operator[](size_t i) const { return i >= 1 && i <= items_.size() ? items_[i - 1] : T(); }
    T& at(size_t i) {
        if (i == 0) {
            spare_ = T();
            return spare_;
        }
        if (i > items_.size()) items_.resize(i, T());
        return items_[i - 1];
    }
    void set(size_t i, T value) { at(i) = value; }
    size_t size() const { return items_.size(); }
    const std::vector<T>& items() const { return items_; }
    std::vector<T>& items() { return items_; }
    bool operator==(const OneBasedList& other) const { return items_ == other.items_; }

  private:
    std::vector<T> items_;
    T spare_ = T();  // what at(0) refers to; never part of the list
};

inline constexpr size_t kCarCount = 11;
inline constexpr size_t kBestTimeSlots = 100;
inline constexpr size_t kMissionSlots = 100;
inline constexpr double kNoTime = 99999999;  // a track's best time before it has one

// A list of `size` flags with only entry 1 set: the first car owned, the first mission open.
inline OneBasedList<int> onlyFirstSet(size_t size) {
    OneBasedList<int> flags(size, 0);
    flags.set(1, 1);
    return flags;
}

struct PlayerData {
    bool musicOn = true;  // marks a profile that has been given its defaults
    bool soundsOn = true;
    double ratetime = 0;  // ms of racing towards the rate prompt; -6000000000 once agreed
    OneBasedList<double> best{kBestTimeSlots, kNoTime};  // seconds per track
    // Ratings of the eleven cars, 1 to 10; `brk` is shown as "steering".
    OneBasedList<int> acc{{1, 2, 3, 4, 5, 4, 5, 7, 7, 7, 10}};
    OneBasedList<int> spd{{1, 2, 2, 3, 3, 6, 5, 5, 6, 8, 10}};
    OneBasedList<int> brk{{2, 2, 3, 2, 3, 4, 5, 6, 7, 7, 10}};
    long long coins = 0;
    int chosen = 1;                                       // car driven, 1 to 11
    int trackchosen = 1;                                  // 1 to max_missions
    int difficulty = 1;                                   // tier 1 normal, 2 fast, 3 furious
    OneBasedList<int> car = onlyFirstSet(kCarCount);      // owned cars
    OneBasedList<int> var = onlyFirstSet(kMissionSlots);  // unlocked missions

    bool operator==(const PlayerData&) const = default;
};

}  // namespace skidline::app
