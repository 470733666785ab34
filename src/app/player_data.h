#pragma once
// `playerData`: the player's progress and choices, kept in "playerData.txt" in the documents
// folder as one JSON object with these field names (lists as arrays, entry 1 first).
//
// Lists are indexed from 1 as the game's design counts them: `best[track]`, `var[mission]`,
// `car[n]`, `acc[n]`; use the 1-based accessors, never the vectors' own indices.

#include <string>
#include <vector>

namespace skidline::app {

template <typename T>
class OneBasedList {
  public:
    OneBasedList() = default;
    OneBasedList(size_t size, T value) : items_(size, value) {}
    explicit OneBasedList(std::vector<T> items) : items_(std::move(items)) {}

    // Entry i, counted from 1. Reading past the end gives T(); writing past it grows the list.
    T operator[](size_t i) const { return i >= 1 && i <= items_.size() ? items_[i - 1] : T(); }
    T& at(size_t i) {
        if (i > items_.size()) items_.resize(i, T());
        return items_[i - 1];
    }
    void set(size_t i, T value) { at(i) = value; }
    size_t size() const { return items_.size(); }
    const std::vector<T>& items() const { return items_; }
    std::vector<T>& items() { return items_; }
    bool operator==(const OneBasedList&) const = default;

  private:
    std::vector<T> items_;
};

struct PlayerData {
    bool musicOn = true;
    bool soundsOn = true;
    double ratetime = 0;                       // ms of racing towards the rate prompt
    OneBasedList<double> best{100, 99999999};  // seconds per track; 99999999 = no time yet
    OneBasedList<int> acc, spd, brk;           // ratings of the eleven cars
    long long coins = 0;
    int chosen = 1;                 // car driven, 1 to 11
    int trackchosen = 1;            // 1 to max_missions
    int difficulty = 1;             // tier 1 normal, 2 fast, 3 furious
    OneBasedList<int> car{11, 0};   // owned cars
    OneBasedList<int> var{100, 0};  // unlocked missions
};

}  // namespace skidline::app
