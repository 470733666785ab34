/*
 * Makes a board's two codes, checks whether a string has the shape of one, and derives the hashes
 * that stand in for them. New codes draw their bytes from fillRandom, and a failure there travels
 * up as nullopt instead of a weaker code. The hashes depend on nothing but the code, so the same
 * code gives the same key at each request and can be looked up by it.
 */
#include "board_codes.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace skidline::board {

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdef";

// getrandom may hand over fewer bytes than asked, so the loop moves on by what it got until the
// count is used up. A call interrupted by a signal is simply repeated.
bool fillRandom(unsigned char* bytes, size_t count) {
    while (count > 0) {
        ssize_t got = getrandom(bytes, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += got;
        count -= static_cast<size_t>(got);
    }
    return true;
}

// Letters and digits without bias: bytes of 248 and above are drawn again (248 = 4 x 62).
std::optional<std::string> randomAlphanumeric(size_t length) {
    std::string code;
    while (code.size() < length) {
        std::array<unsigned char, 64> bytes{};
        if (!fillRandom(bytes.data(), bytes.size())) return std::nullopt;
        for (unsigned char b : bytes) {
            // Byte 247 gives 247 % 62 = 61, the last character. Taking 248 to 255 as well would
            // make A to H turn up five times in 256 instead of four.
            if (b >= 248 || code.size() == length) continue;
            code += kAlphabet[b % kAlphabet.size()];
        }
    }
    return code;
}

// Two digits come from one byte, so 24 digits need 12 bytes; an odd length drops the last low
// half. The buffer has 24 bytes, which limits length to 48.
std::optional<std::string> randomHex(size_t length) {
    std::string code;
    std::array<unsigned char, kPublicCodeLength> bytes{};
    if (!fillRandom(bytes.data(), (length + 1) / 2)) return std::nullopt;
    for (size_t i = 0; code.size() < length; ++i) {
        code += kHexDigits[bytes[i] >> 4];
        if (code.size() < length) code += kHexDigits[bytes[i] & 15];
    }
    return code;
}

std::string sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kHexDigits[digest[i] >> 4];
        hex += kHexDigits[digest[i] & 15];
    }
    return hex;
}

}  // namespace

// Checks the shape alone; whether a board exists is for the store to say. The lengths differ, so
// no string passes both this test and isPublicCode.
bool isPrivateCode(std::string_view code) {
    return code.size() == kPrivateCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
               return kAlphabet.find(c) != std::string_view::npos;
           });
}

bool isPublicCode(std::string_view code) {
    return code.size() == kPublicCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
               return kHexDigits.find(c) != std::string_view::npos;
           });
}

std::optional<BoardCodes> makeBoardCodes() {
    auto privateCode = randomAlphanumeric(kPrivateCodeLength);
    auto publicCode = randomHex(kPublicCodeLength);
    if (!privateCode || !publicCode) return std::nullopt;
    return BoardCodes{*privateCode, *publicCode};
}

std::string writerKey(std::string_view privateCode) {
    return sha256Hex(privateCode);
}

// Eight digits are 32 bits, so two boards can share a tag: use it as a label, not as a key.
std::string boardTag(std::string_view publicCode) {
    return sha256Hex(publicCode).substr(0, 8);
}

}  // namespace skidline::board
