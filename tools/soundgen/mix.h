#pragma once
// A stereo mixing buffer for a piece that loops: whatever rings on past the end comes back
// in at the start, as it will when the piece is played round again.

#include "sound.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skidline::soundgen {

class Mix {
  public:
    explicit Mix(long frames) : left_(size_t(frames)), right_(size_t(frames)) {}

    long frames() const { return long(left_.size()); }

    // pan: -1 full left, 0 centre, 1 full right (equal-power).
    void add(long frame, float value, float pan) {
        const size_t at = size_t(((frame % frames()) + frames()) % frames());
        const float angle = (pan + 1) * 0.785398163f;  // 0..pi/2
        left_[at] += value * std::cos(angle);
        right_[at] += value * std::sin(angle);
    }

    // Soft-limits the sum and scales it to the given peak.
    Sound master(float peak) const {
        Sound sound{2, {}};
        sound.samples.reserve(left_.size() * 2);
        float loudest = 0;
        for (size_t i = 0; i < left_.size(); ++i) {
            for (float v : {left_[i], right_[i]}) {
                float limited = std::tanh(v);
                loudest = std::max(loudest, std::abs(limited));
                sound.samples.push_back(limited);
            }
        }
        if (loudest > 0)
            for (auto& s : sound.samples) s *= peak / loudest;
        return sound;
    }

  private:
    std::vector<float> left_, right_;
};

}  // namespace skidline::soundgen
