/*
 * Turns the machine's identifier into 32 hex digits. The given files are walked in order; the
 * first that yields non-blank text is trimmed, prefixed with the tag and hashed with SHA-256, and
 * the first half of the hash is written out. A step that fails hands back nullopt, so callers get
 * a whole identifier or nothing.
 */
#include "engine/system/device_id.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>

namespace skidline::engine {

namespace {

// Mixed into the digest so that other programs hashing the same identifier get other values.
constexpr std::string_view kAppTag = "skidline:";
// A machine identifier is one short line; anything longer is not one.
constexpr std::streamsize kMaxIdLength = 256;
constexpr size_t kDigestBytes = 16;  // 128 bits, 32 hex digits

std::optional<std::string> readIdentifier(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(kMaxIdLength, '\0');
    // A file shorter than 256 bytes sets the stream's fail bit, so gcount() rather than the
    // stream's state tells how much was read.
    in.read(text.data(), kMaxIdLength);
    text.resize(static_cast<size_t>(in.gcount()));
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<std::string> appDigest(const std::string& identifier) {
    std::string message = std::string(kAppTag) + identifier;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(message.data(), message.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
            1 ||
        length < kDigestBytes)
        return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < kDigestBytes; ++i) {
        // High half first: a byte of 0x3c gives '3', then 'c'.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

}  // namespace

std::vector<std::filesystem::path> machineIdFiles() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

std::optional<std::string> deviceId(const std::vector<std::filesystem::path>& sources) {
    // Only an unreadable or blank file leads on to the next; a failed digest ends the search with
    // nullopt.
    for (const auto& file : sources)
        if (auto identifier = readIdentifier(file)) return appDigest(*identifier);
    return std::nullopt;
}

std::optional<std::string> deviceId() {
    return deviceId(machineIdFiles());
}

}  // namespace skidline::engine
