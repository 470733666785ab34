/*
 * Gives the player an ID and a name that last from one run to the next: they are read from the
 * cabinet, or made and stored when it is absent or incomplete.
 */
#include "kit/leaderboard/identity.h"

namespace skidline::kit::leaderboard {

namespace {

constexpr size_t kShortestDeviceId = 11;

// The ID as text: a JSON string as it is, a whole JSON number by its digits.
std::optional<std::string> idText(const std::optional<nlohmann::json>& value) {
    if (!value) return std::nullopt;
    if (value->is_string() && !value->get<std::string>().empty()) return value->get<std::string>();
    // makeIdentity stores a drawn ID as a number, so both forms must be read. Zero, negative and
    // fractional numbers and an empty string count as no ID.
    if (value->is_number_integer() && value->get<int64_t>() > 0)
        return std::to_string(value->get<int64_t>());
    return std::nullopt;
}

std::optional<Identity> stored(const engine::Cabinets& cabinets) {
    auto id = idText(cabinets.get(kIdentityCabinet, "playerID"));
    auto name = cabinets.get(kIdentityCabinet, "playerName");
    if (!id || !name || !name->is_string()) return std::nullopt;
    return Identity{*id, name->get<std::string>()};
}

void makeIdentity(engine::Cabinets& cabinets, engine::Log& log, engine::Random& random,
                  const std::optional<std::string>& deviceId) {
    log.say("creating data cabinet");
    cabinets.create(kIdentityCabinet);
    log.say("ID:\t{}", deviceId.value_or("nil"));
    // id keeps the JSON type that is stored, idText the same ID as text: a drawn 1234567890 is
    // stored as a number and gives the name player1234567890.
    nlohmann::json id;
    std::string idText;
    if (deviceId && deviceId->size() >= kShortestDeviceId) {
        id = *deviceId;
        idText = *deviceId;
    } else {
        const int64_t drawn = random.range(1000000000, 9999999999);
        id = drawn;
        idText = std::to_string(drawn);
    }
    cabinets.set(kIdentityCabinet, "playerID", id);
    cabinets.set(kIdentityCabinet, "playerName", "player" + idText);
}

}  // namespace

Identity loadIdentity(engine::Cabinets& cabinets, engine::Log& log, engine::Random& random,
                      const std::optional<std::string>& deviceId) {
    if (!cabinets.load(kIdentityCabinet)) {
        makeIdentity(cabinets, log, random, deviceId);
    } else if (!stored(cabinets)) {
        cabinets.setAside(kIdentityCabinet, "no playerID or playerName");
        makeIdentity(cabinets, log, random, deviceId);
    }
    cabinets.save(kIdentityCabinet);
    // Both branches above end with an ID and a name in the cabinet, so stored has a value here;
    // value() would throw otherwise.
    return stored(cabinets).value();
}

}  // namespace skidline::kit::leaderboard
