#pragma once
// The game's music: "Skidline Sunset Run", an upbeat loop at 128 beats a minute in A minor,
// 36 bars (67.5 s). It is built to be played round endlessly: the last bar leads back into
// the first, and what rings on past the end is mixed into the start.

#include "sound.h"

namespace skidline::soundgen {

inline constexpr const char* kMusicTitle = "Skidline Sunset Run";
inline constexpr const char* kMusicArtist = "The Skidline team";
inline constexpr const char* kMusicAlbum = "Skidline";

Sound makeMusic();

}  // namespace skidline::soundgen
