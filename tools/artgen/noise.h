#pragma once
// Seeded noise of our own, so every run paints exactly the same pixels (no rand(), no clock).

#include <cstdint>

namespace skidline::artgen {

// A well-mixed 32-bit hash of a lattice point.
uint32_t hashPoint(int x, int y, uint32_t seed);

// Uniform in [0, 1) for a lattice point.
inline double hashUnit(int x, int y, uint32_t seed) {
    return hashPoint(x, y, seed) * (1.0 / 4294967296.0);
}

// Smooth value noise in [0, 1] on a lattice of spacing `cell` pixels. With period > 0 the
// lattice wraps every `period` cells, so a tile `period * cell` wide repeats without a seam.
double valueNoise(double x, double y, double cell, uint32_t seed, int period = 0);

// Several octaves of value noise, each half the cell of the one before, in [0, 1].
double fractalNoise(double x, double y, double cell, int octaves, uint32_t seed, int period = 0);

// A small deterministic generator for placing things (stones, tufts, flowers).
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [lo, hi).
    double uniform(double lo = 0, double hi = 1);
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

  private:
    uint64_t state_;
};

}  // namespace skidline::artgen
