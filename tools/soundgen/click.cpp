#include "click.h"

#include "noise.h"

#include <cmath>
#include <numbers>

namespace skidline::soundgen {

Sound makeClick() {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    constexpr int kFrames = kSampleRate * 60 / 1000;  // 60 ms, silent well before the end
    Sound sound;
    sound.samples.resize(kFrames);
    Noise noise(0x5eed0002u);
    for (int i = 0; i < kFrames; ++i) {
        double t = double(i) / kSampleRate;
        // A soft 1 ms attack avoids a pop; the body dies away within about 20 ms.
        double attack = std::min(1.0, t / 0.001);
        double body = std::exp(-t / 0.004);
        double tone = 0.7 * std::sin(kTwoPi * 1900 * t) + 0.3 * std::sin(kTwoPi * 3100 * t);
        double snap = noise.next() * std::exp(-t / 0.0012);
        sound.samples[i] = static_cast<float>(0.8 * attack * (body * tone + 0.35 * snap));
    }
    return sound;
}

}  // namespace skidline::soundgen
