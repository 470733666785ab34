#pragma once
// The LAME tag: the first frame of a LAME-encoded MP3, telling decoders how many samples the
// encoder added before the audio (delay) and after it (padding) so they can drop them.

#include <vector>

namespace skidline::soundgen {

// Widens the trim the tag asks for by `moreDelay` samples at the start and `morePadding` at
// the end, and fixes the tag's checksum. False when the frame holds no LAME tag, or the
// fields (12 bits each) would overflow; the frame is then unchanged.
bool widenTrim(std::vector<unsigned char>& frame, int moreDelay, int morePadding);

}  // namespace skidline::soundgen
