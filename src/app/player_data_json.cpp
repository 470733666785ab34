/*
 * Turns the in-memory profile into JSON and back, and mends unusable values on the way in. Reading
 * starts from a default-built PlayerData and replaces a value only once its reader has accepted
 * the JSON, so missing and mistyped fields keep their defaults. Ranges are checked after the
 * fields are read, and the chosen car last, because its repair searches the list of owned cars.
 * The two directions share no table of fields, so a new field has to be added to both toJson and
 * fromJson.
 */
#include "app/player_data_json.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace skidline::app {

namespace {

using nlohmann::json;

// 2^53: whole numbers up to here are exact in a double, so they can be written without a
// fraction and read back as the same value.
constexpr double kExactWholeLimit = 9007199254740992.0;

// 12.0 is written as 12, while 12.5 stays 12.5. Infinity passes the first test and fails the
// second, so the limit also keeps the cast within the range of int64_t.
json numberJson(double value) {
    if (std::floor(value) == value && std::fabs(value) <= kExactWholeLimit)
        return static_cast<int64_t>(value);
    return value;
}

std::optional<double> asNumber(const json& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
}

// A whole number that fits T; 250.0 counts as 250, 2.5 does not count.
template <typename T>
std::optional<T> asWhole(const json& value) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    // This test comes before is_number_integer, which is true for unsigned values as well: 2^64 -
    // 1 read as int64_t would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto n = value.get<uint64_t>();
        if (n <= static_cast<uint64_t>(hi)) return static_cast<T>(n);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto n = value.get<int64_t>();
        if (n >= static_cast<int64_t>(lo) && n <= static_cast<int64_t>(hi))
            return static_cast<T>(n);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double d = value.get<double>();
        // -lo is 2^digits, exact as a double, and every whole number below it fits.
        if (std::floor(d) == d && d >= static_cast<double>(lo) && d < -static_cast<double>(lo))
            return static_cast<T>(d);
    }
    return std::nullopt;
}

template <typename T>
const char* kindOf() {
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<T, double>)
        return "a number";
    else
        return "a whole number";
}

std::optional<bool> asBool(const json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

// The pointer leads into `stored` and holds only while that is alive and unchanged. A key holding
// null is found like any other, so readField notes it as mistyped, while a missing key passes
// without a note.
const json* field(const json& stored, const char* name) {
    if (!stored.is_object()) return nullptr;
    auto it = stored.find(name);
    return it == stored.end() ? nullptr : &*it;
}

// Names what was repaired, for the one console line that reports it.
class Repairs {
  public:
    explicit Repairs(std::vector<std::string>* out) : out_(out) {}
    void note(std::string what) {
        if (out_) out_->push_back(std::move(what));
    }

  private:
    std::vector<std::string>* out_;
};

// The type of `out` picks the wording and `read` decides what is accepted. With coins stored as
// the string "250", asWhole gives nothing, `out` keeps its default and the note says "coins (not a
// whole number)"; a number too large for T gets the same note.
template <typename T, typename Read>
void readField(const json& stored, const char* name, T& out, Read read, Repairs& repairs) {
    const json* value = field(stored, name);
    if (!value) return;
    if (auto v = read(*value))
        out = *v;
    else
        repairs.note(fmt::format("{} (not {})", name, kindOf<T>()));
}

// `out` holds the defaults on entry.
template <typename T, typename Read>
void readList(const json& stored, const char* name, OneBasedList<T>& out, Read read,
              Repairs& repairs) {
    const json* value = field(stored, name);
    if (!value) return;
    if (!value->is_array()) {
        repairs.note(fmt::format("{} (not a list)", name));
        return;
    }
    // Copied because `out` is replaced at the end. With defaults 5, 6, 7 and a stored [9, "x"],
    // the loop yields 9 and 6, and the padding below adds 7.
    const std::vector<T> defaults = out.items();
    std::vector<T> items;
    items.reserve(std::max(value->size(), defaults.size()));
    bool mistyped = false;
    for (size_t i = 0; i < value->size(); ++i) {
        auto entry = read((*value)[i]);
        mistyped = mistyped || !entry;
        // A mistyped entry still fills its place, so the entries after it keep their numbers. Past
        // the defaults there is nothing to fall back on and it becomes T(), which is zero for the
        // lists read here.
        items.push_back(entry ? *entry : (i < defaults.size() ? defaults[i] : T()));
    }
    if (mistyped) repairs.note(fmt::format("{} (an entry not {})", name, kindOf<T>()));
    if (items.size() > defaults.size())
        repairs.note(fmt::format("{} (more than {} entries)", name, defaults.size()));
    for (size_t i = items.size(); i < defaults.size(); ++i) items.push_back(defaults[i]);
    out = OneBasedList<T>(std::move(items));
}

// Walks the whole list in memory, so entries past the car count are clamped and can cause the note
// too.
void clampRatings(const char* name, OneBasedList<int>& ratings, Repairs& repairs) {
    bool clamped = false;
    for (int& rating : ratings.items()) {
        int sound = std::clamp(rating, kLeastRating, kMostRating);
        clamped = clamped || sound != rating;
        rating = sound;
    }
    if (clamped)
        repairs.note(
            fmt::format("{} (a rating outside {} to {})", name, kLeastRating, kMostRating));
}

// The owned car nearest to `wanted`, the lower one on a tie; 0 when none is owned.
int nearestOwnedCar(const OneBasedList<int>& owned, int wanted) {
    const int cars = static_cast<int>(kCarCount);
    // Each step tries the lower car first, which settles ties: wanted 3 with cars 1 and 5 owned
    // gives 1 at step 2. The last step, cars - 1, is the widest distance between two cars, so
    // every car is reached provided `wanted` is itself a valid number.
    for (int step = 0; step < cars; ++step)
        for (int car : {wanted - step, wanted + step})
            if (car >= 1 && car <= cars && owned[static_cast<size_t>(car)] != 0) return car;
    return 0;
}

// A car number outside the car list would show no car and give it no ratings.
void repairChosenCar(PlayerData& data, Repairs& repairs) {
    if (data.chosen >= 1 && data.chosen <= static_cast<int>(kCarCount)) return;
    // Clamping gives the search a valid starting point: with 11 cars, a stored 15 starts at car 11
    // and works down, and -3 starts at car 1.
    int car = nearestOwnedCar(data.car, std::clamp(data.chosen, 1, static_cast<int>(kCarCount)));
    if (car == 0) {
        data.car.set(1, 1);
        car = 1;
    }
    repairs.note(fmt::format("chosen (no car {})", data.chosen));
    data.chosen = car;
}

json numbersJson(const OneBasedList<double>& list, size_t length) {
    json out = json::array();
    for (size_t i = 1; i <= std::min(list.size(), length); ++i) out.push_back(numberJson(list[i]));
    return out;
}

json wholesJson(const OneBasedList<int>& list, size_t length) {
    const auto& items = list.items();
    return json(std::vector<int>(
        items.begin(),
        items.begin() + static_cast<std::ptrdiff_t>(std::min(items.size(), length))));
}

}  // namespace

// The braces make an object because every element is a pair led by a string; an element of another
// shape would turn the whole value into an array.
json toJson(const PlayerData& data) {
    return {
        {"musicOn", data.musicOn},
        {"soundsOn", data.soundsOn},
        {"ratetime", numberJson(data.ratetime)},
        {"best", numbersJson(data.best, kBestTimeSlots)},
        {"acc", wholesJson(data.acc, kCarCount)},
        {"spd", wholesJson(data.spd, kCarCount)},
        {"brk", wholesJson(data.brk, kCarCount)},
        {"coins", data.coins},
        {"chosen", data.chosen},
        {"trackchosen", data.trackchosen},
        {"difficulty", data.difficulty},
        {"car", wholesJson(data.car, kCarCount)},
        {"var", wholesJson(data.var, kMissionSlots)},
    };
}

// JSON values of different types are unequal, so 0 or an empty string counts as set; only a
// missing key, null and false do not.
bool hasMusicOn(const json& stored) {
    const json* musicOn = field(stored, "musicOn");
    return musicOn && !musicOn->is_null() && *musicOn != false;
}

PlayerData fromJson(const json& stored, std::vector<std::string>* repairsOut) {
    Repairs repairs(repairsOut);
    PlayerData data;
    // `musicOn` of another type still marks the profile (hasMusicOn); it is saved as true.
    if (const json* musicOn = field(stored, "musicOn"); musicOn && musicOn->is_boolean())
        data.musicOn = musicOn->get<bool>();
    readField(stored, "soundsOn", data.soundsOn, asBool, repairs);
    readField(stored, "ratetime", data.ratetime, asNumber, repairs);
    readList(stored, "best", data.best, asNumber, repairs);
    readList(stored, "acc", data.acc, asWhole<int>, repairs);
    readList(stored, "spd", data.spd, asWhole<int>, repairs);
    readList(stored, "brk", data.brk, asWhole<int>, repairs);
    readField(stored, "coins", data.coins, asWhole<long long>, repairs);
    readField(stored, "chosen", data.chosen, asWhole<int>, repairs);
    readField(stored, "trackchosen", data.trackchosen, asWhole<int>, repairs);
    readField(stored, "difficulty", data.difficulty, asWhole<int>, repairs);
    readList(stored, "car", data.car, asWhole<int>, repairs);
    readList(stored, "var", data.var, asWhole<int>, repairs);

    clampRatings("acc", data.acc, repairs);
    clampRatings("spd", data.spd, repairs);
    clampRatings("brk", data.brk, repairs);
    if (data.coins < 0 || data.coins > kMostCoins) {
        repairs.note(fmt::format("coins ({} is outside 0 to {})", data.coins, kMostCoins));
        data.coins = std::clamp(data.coins, 0LL, kMostCoins);
    }
    repairChosenCar(data, repairs);
    return data;
}

}  // namespace skidline::app
