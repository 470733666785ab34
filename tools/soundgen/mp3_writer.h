#pragma once
// Encodes a sound as a constant-bitrate MP3 with an ID3 tag and a LAME tag. The LAME tag
// records the encoder's delay and padding, so decoders that honour it (mpg123, which
// SDL_mixer uses) give back exactly the samples that went in: nothing added at either end.

#include "sound.h"

#include <filesystem>
#include <string>

namespace skidline::soundgen {

struct Mp3Tags {
    std::string title, artist, album, year, comment;
};

struct Mp3Options {
    int kbps = 128;
    Mp3Tags tags;
    // For a sound played in a loop: the encoder also hears the sound's end before its start
    // and its start after its end, and the LAME tag trims those off again. The codec's
    // start-up and run-out then fall outside the loop, so its last sample flows into its
    // first as smoothly as any other pair.
    bool seamlessLoop = false;
};

// Returns what went wrong, or "" when the file was written.
std::string writeMp3(const std::filesystem::path& file, const Sound& sound,
                     const Mp3Options& options);

}  // namespace skidline::soundgen
