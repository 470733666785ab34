/*
 * Builds request addresses by joining the write address with fixed path parts and encoded data.
 */
#include "kit/leaderboard/request_urls.h"

#include <fmt/format.h>

namespace skidline::kit::leaderboard {

std::string percentEncode(const std::string& segment) {
    std::string out;
    // Taken as unsigned so that bytes above 127 give two hex digits: "é" in UTF-8 becomes
    // "%C3%A9", and "/" becomes "%2F".
    for (unsigned char c : segment) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain)
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string addUrl(const std::string& writeUrl, const std::string& playerId, int64_t score,
                   const std::string& playerName) {
    // ID "42", score 900 and name "Al B" give "/add/42/900/1/Al%20B" after the write address.
    return writeUrl + "/add/" + percentEncode(playerId) + "/" +
           percentEncode(std::to_string(score)) + "/1/" + percentEncode(playerName);
}

std::string deleteUrl(const std::string& writeUrl, const std::string& playerId) {
    return writeUrl + "/delete/" + percentEncode(playerId);
}

}  // namespace skidline::kit::leaderboard
