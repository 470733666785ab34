#include "lame_tag.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace skidline::soundgen {

namespace {

using Bytes = std::vector<unsigned char>;

// Byte offsets inside the LAME extension, which follows the Xing/Info header.
constexpr size_t kDelayPaddingField = 21;  // 12 bits delay, 12 bits padding
constexpr size_t kTagChecksum = 34;        // CRC-16 of every frame byte before it
constexpr size_t kExtensionSize = 36;
constexpr int kFieldMax = 0xfff;

// CRC-16 with the reflected polynomial 0x8005 and a zero start, as the tag uses.
uint16_t crc16(const unsigned char* data, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xa001 : crc >> 1;
    }
    return crc;
}

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Where the LAME extension starts, or 0 when there is none.
size_t findExtension(const Bytes& frame) {
    const std::string_view text(reinterpret_cast<const char*>(frame.data()), frame.size());
    size_t xing = text.find("Info");
    if (xing == std::string_view::npos || xing > 64) xing = text.find("Xing");
    if (xing == std::string_view::npos || xing > 64 || xing + 8 > frame.size()) return 0;
    const uint32_t flags = bigEndian32(&frame[xing + 4]);
    size_t at = xing + 8;
    if (flags & 1) at += 4;    // frame count
    if (flags & 2) at += 4;    // byte count
    if (flags & 4) at += 100;  // seek table
    if (flags & 8) at += 4;    // quality
    if (at + kExtensionSize > frame.size() || text.substr(at, 4) != "LAME") return 0;
    return at;
}

}  // namespace

bool widenTrim(Bytes& frame, int moreDelay, int morePadding) {
    const size_t ext = findExtension(frame);
    if (ext == 0) return false;
    const size_t crcAt = ext + kTagChecksum;
    // A tag we cannot check is a tag we do not understand: leave it alone.
    if (crc16(frame.data(), crcAt) != (frame[crcAt] << 8 | frame[crcAt + 1])) return false;

    unsigned char* field = &frame[ext + kDelayPaddingField];
    const int delay = field[0] << 4 | field[1] >> 4;
    const int padding = (field[1] & 0xf) << 8 | field[2];
    const int newDelay = delay + moreDelay, newPadding = padding + morePadding;
    if (newDelay < 0 || newPadding < 0 || newDelay > kFieldMax || newPadding > kFieldMax)
        return false;
    field[0] = static_cast<unsigned char>(newDelay >> 4);
    field[1] = static_cast<unsigned char>((newDelay & 0xf) << 4 | newPadding >> 8);
    field[2] = static_cast<unsigned char>(newPadding & 0xff);

    const uint16_t crc = crc16(frame.data(), crcAt);
    frame[crcAt] = static_cast<unsigned char>(crc >> 8);
    frame[crcAt + 1] = static_cast<unsigned char>(crc & 0xff);
    return true;
}

}  // namespace skidline::soundgen
