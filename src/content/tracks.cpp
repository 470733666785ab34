/*
 * Bounds-checked lookup by 1-based track number: 5 reads kTracks[4], 6 falls back to kTracks[0].
 */
#include "content/tracks.h"

namespace skidline::content {

const Track& track(int number) {
    return number >= 1 && number <= kTrackCount ? kTracks[static_cast<size_t>(number - 1)]
                                                : kTracks[0];
}

}  // namespace skidline::content
