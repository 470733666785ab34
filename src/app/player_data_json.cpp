#include "app/player_data_json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace skidline::app {

namespace {

using nlohmann::json;

// 2^53: whole numbers up to here are exact in a double, so they can be written without a
// fraction and read back as the same value.
constexpr double kExactWholeLimit = 9007199254740992.0;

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

std::optional<bool> asBool(const json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
}

const json* field(const json& stored, const char* name) {
    if (!stored.is_object()) return nullptr;
    auto it = stored.find(name);
    return it == stored.end() ? nullptr : &*it;
}

template <typename T, typename Read>
void readField(const json& stored, const char* name, T& out, Read read) {
    if (const json* value = field(stored, name))
        if (auto v = read(*value)) out = *v;
}

// `out` holds the defaults on entry.
template <typename T, typename Read>
void readList(const json& stored, const char* name, OneBasedList<T>& out, Read read) {
    const json* value = field(stored, name);
    if (!value || !value->is_array()) return;
    const std::vector<T> defaults = out.items();
    std::vector<T> items;
    for (size_t i = 0; i < value->size(); ++i) {
        auto entry = read((*value)[i]);
        items.push_back(entry ? *entry : (i < defaults.size() ? defaults[i] : T()));
    }
    for (size_t i = items.size(); i < defaults.size(); ++i) items.push_back(defaults[i]);
    out = OneBasedList<T>(std::move(items));
}

json numbersJson(const OneBasedList<double>& list) {
    json out = json::array();
    for (double v : list.items()) out.push_back(numberJson(v));
    return out;
}

json wholesJson(const OneBasedList<int>& list) {
    return json(list.items());
}

}  // namespace

json toJson(const PlayerData& data) {
    return {
        {"musicOn", data.musicOn},
        {"soundsOn", data.soundsOn},
        {"ratetime", numberJson(data.ratetime)},
        {"best", numbersJson(data.best)},
        {"acc", wholesJson(data.acc)},
        {"spd", wholesJson(data.spd)},
        {"brk", wholesJson(data.brk)},
        {"coins", data.coins},
        {"chosen", data.chosen},
        {"trackchosen", data.trackchosen},
        {"difficulty", data.difficulty},
        {"car", wholesJson(data.car)},
        {"var", wholesJson(data.var)},
    };
}

bool hasMusicOn(const json& stored) {
    const json* musicOn = field(stored, "musicOn");
    return musicOn && !musicOn->is_null() && *musicOn != false;
}

PlayerData fromJson(const json& stored) {
    PlayerData data;
    readField(stored, "musicOn", data.musicOn, asBool);
    readField(stored, "soundsOn", data.soundsOn, asBool);
    readField(stored, "ratetime", data.ratetime, asNumber);
    readList(stored, "best", data.best, asNumber);
    readList(stored, "acc", data.acc, asWhole<int>);
    readList(stored, "spd", data.spd, asWhole<int>);
    readList(stored, "brk", data.brk, asWhole<int>);
    readField(stored, "coins", data.coins, asWhole<long long>);
    readField(stored, "chosen", data.chosen, asWhole<int>);
    readField(stored, "trackchosen", data.trackchosen, asWhole<int>);
    readField(stored, "difficulty", data.difficulty, asWhole<int>);
    readList(stored, "car", data.car, asWhole<int>);
    readList(stored, "var", data.var, asWhole<int>);
    return data;
}

}  // namespace skidline::app
