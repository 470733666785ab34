#pragma once
// A synthesised sound: samples as fractions of full scale (-1..1), interleaved when stereo.

#include <cstddef>
#include <vector>

namespace skidline::soundgen {

constexpr int kSampleRate = 44100;

struct Sound {
    int channels = 1;
    std::vector<float> samples;

    size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

}  // namespace skidline::soundgen
