#pragma once
// A board's two codes: the private one writes (44 letters and digits), the public one reads
// (24 lower-case hexadecimal digits). The server keeps only the SHA-256 of a private code and
// never prints either code in its log; it names a board by its tag instead.

#include <optional>
#include <string>
#include <string_view>

namespace skidline::board {

inline constexpr size_t kPrivateCodeLength = 44;
inline constexpr size_t kPublicCodeLength = 24;

struct BoardCodes {
    std::string privateCode;
    std::string publicCode;
};

bool isPrivateCode(std::string_view code);
bool isPublicCode(std::string_view code);

// Fresh codes from the system's random source (getrandom); nullopt when it fails.
std::optional<BoardCodes> makeBoardCodes();

// What the store keeps in place of the private code: its SHA-256 as 64 hex digits.
std::string writerKey(std::string_view privateCode);

// A short name for a board in log lines: the first 8 hex digits of its public code's SHA-256.
std::string boardTag(std::string_view publicCode);

}  // namespace skidline::board
