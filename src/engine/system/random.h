#pragma once
// The game's one source of random numbers. Seeded once (the --seed flag), so a run with the
// same seed draws the same numbers on every machine and every standard library: the
// generator is std::mt19937_64, whose output the C++ standard fixes, and the conversions to
// ranges are our own rather than std's distributions, which differ between libraries.

#include <cstdint>
#include <random>

namespace skidline::engine {

class Random {
  public:
    explicit Random(uint64_t seed);

    // A number in [0, 1) with 53 random bits.
    double uniform();
    // A whole number from lo to hi, both included, every value equally likely. When lo is
    // above hi the two are swapped.
    int64_t range(int64_t lo, int64_t hi);

  private:
    std::mt19937_64 generator_;
};

}  // namespace skidline::engine
