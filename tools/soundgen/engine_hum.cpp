#include "engine_hum.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skidline::soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The rumble of an uneven cylinder pair, and a slow throb, both dividing the loop evenly.
constexpr int kRumblePeriod = 2 * kEngineFiringPeriod;
constexpr int kThrobPeriod = kEngineLoopFrames / 25;

// Firing harmonics: most of the energy between 200 and 600 Hz, where small phone speakers
// still carry it at the quietest channel volume; the upper partials fall away quickly so
// the hum is not harsh at the loudest.
constexpr double kHarmonics[] = {0.8, 1.0, 0.75, 0.5, 0.34, 0.22, 0.14, 0.09, 0.05, 0.03};

// A band of noise that repeats with the loop: a one-pole low-pass run twice round the
// buffer, so its state at the end equals its state at the start.
std::vector<double> loopingRoar() {
    std::vector<double> white(kEngineLoopFrames);
    Noise noise(0x5eed0001u);
    for (auto& w : white) w = noise.next();
    std::vector<double> out(kEngineLoopFrames);
    const double k = 1 - std::exp(-kTwoPi * 700.0 / kSampleRate);
    double state = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kEngineLoopFrames; ++i) out[i] = state += k * (white[i] - state);
    return out;
}

}  // namespace

Sound makeEngineHum() {
    const auto roar = loopingRoar();
    std::vector<double> raw(kEngineLoopFrames);
    for (int i = 0; i < kEngineLoopFrames; ++i) {
        double firing = 0;
        for (int h = 0; h < int(std::size(kHarmonics)); ++h)
            firing += kHarmonics[h] * std::sin(kTwoPi * (h + 1) * i / kEngineFiringPeriod + h);
        double rumble = 0.45 * std::sin(kTwoPi * i / kRumblePeriod);
        double throb = 1 + 0.12 * std::sin(kTwoPi * i / kThrobPeriod);
        raw[i] = throb * (firing + rumble) + 0.8 * roar[i];
    }
    // Gentle saturation for grit, then a peak that leaves room for the music playing with it.
    double peak = 0;
    for (auto& v : raw) {
        v = std::tanh(0.6 * v);
        peak = std::max(peak, std::abs(v));
    }
    Sound sound;
    sound.samples.reserve(raw.size());
    for (double v : raw) sound.samples.push_back(static_cast<float>(0.6 * v / peak));
    return sound;
}

}  // namespace skidline::soundgen
