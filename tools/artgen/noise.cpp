/*
 * Turns integer seeds into repeatable noise and random sequences, with no global state. Lattice
 * noise hashes the corners of a cell, blends them smoothly, and can be stacked in octaves. The
 * Random class instead carries its own state, so its results depend on the seed and on how many
 * values were drawn before.
 */
#include "noise.h"

#include <cmath>

namespace skidline::artgen {

uint32_t hashPoint(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9e3779b9u;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

namespace {

// The remainder of a negative int is zero or negative in C++, so with period 8, -1 is raised to 7.
int wrap(int i, int period) {
    if (period <= 0) return i;
    int m = i % period;
    return m < 0 ? m + period : m;
}

double smooth(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

double valueNoise(double x, double y, double cell, uint32_t seed, int period) {
    double fx = x / cell, fy = y / cell;
    // Rounding down rather than toward zero keeps the fraction in 0 to 1 for negative positions
    // too: -0.5 falls in cell -1 with fraction 0.5.
    double ix = std::floor(fx), iy = std::floor(fy);
    double tx = smooth(fx - ix), ty = smooth(fy - iy);
    int x0 = static_cast<int>(ix), y0 = static_cast<int>(iy);
    // With period 4, cell 3 blends column 3 into column 0, which closes the seam.
    int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    double v00 = hashUnit(xa, ya, seed), v10 = hashUnit(xb, ya, seed);
    double v01 = hashUnit(xa, yb, seed), v11 = hashUnit(xb, yb, seed);
    double top = v00 + (v10 - v00) * tx;
    double bottom = v01 + (v11 - v01) * tx;
    return top + (bottom - top) * ty;
}

double fractalNoise(double x, double y, double cell, int octaves, uint32_t seed, int period) {
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x, y, cell, seed + 101u * i, period);
        total += weight;
        weight *= 0.5;
        cell *= 0.5;
        // The period doubles as the cell halves, so every octave repeats over the same width: 4
        // cells of 64 and 8 cells of 32 are both 256.
        if (period > 0) period *= 2;
    }
    return sum / total;
}

uint64_t Random::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Random::uniform(double lo, double hi) {
    // Dropping 11 bits leaves 53, which a double holds exactly; dividing by 2 to the 53rd gives a
    // fraction below 1.
    return lo + (hi - lo) * ((next() >> 11) * (1.0 / 9007199254740992.0));
}

}  // namespace skidline::artgen
