#pragma once
// The tracks, 1 to kTrackCount: the level file each is raced on, the ground tile the race lays
// under it and the colour the screen is cleared to around it. The track tool writes one level
// file per entry and the build copies them; the number of tracks is the number of entries.
//
// The build reads the level names from this file (tools/trackgen/CMakeLists.txt): keep one
// entry per line with its level name in quotes.

#include <array>
#include <cstddef>

namespace skidline::content {

struct Track {
    const char* level;  // "level1": assets/levels/level1.json
    const char* tile;   // under "Images/", without ".png"
    int clearGrey;      // the clear colour: red = green = blue = clearGrey / 255
};

inline constexpr std::array<Track, 5> kTracks = {{
    {"level1", "grass", 105},
    {"level2", "bg2", 192},
    {"level3", "bg1", 192},
    {"level4", "bg3", 192},
    {"level5", "bg4", 192},
}};
inline constexpr int kTrackCount = static_cast<int>(kTracks.size());

// Track `number` (1 to kTrackCount); the first track for any other number.
const Track& track(int number);

}  // namespace skidline::content
