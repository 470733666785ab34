#pragma once
// White noise from a fixed seed, so every build writes the same bytes.

#include <cstdint>

namespace skidline::soundgen {

class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}

    // The next value, evenly spread over -1..1.
    float next() {
        // xorshift32: tiny, fast and the same on every machine.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

}  // namespace skidline::soundgen
