#include "engine/platform/sdl/turned_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skidline::engine::sdl {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Steps between two pixels at which the picture is smoothed: 1/128 of a pixel is finer than
// anything shows.
constexpr int kSteps = 128;
constexpr Uint32 kWhole = kSteps * kSteps;

Uint32 alphaOf(Uint32 argb) {
    return argb >> 24;
}

Uint32 channel(Uint32 argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Cosine and sine of a clockwise turn, exact for whole quarters so that their pixels land
// exactly on the picture's.
std::pair<double, double> turn(float degrees) {
    const float quarters = degrees / 90.0f;
    if (quarters == std::floor(quarters)) {
        switch (((static_cast<int>(quarters) % 4) + 4) % 4) {
            case 0:
                return {1, 0};
            case 1:
                return {0, 1};
            case 2:
                return {-1, 0};
            default:
                return {0, -1};
        }
    }
    const double rad = degrees * kPi / 180.0;
    return {std::cos(rad), std::sin(rad)};
}

// Narrows [lo, hi] to the x where a + b x lies between `low` and `high`.
void within(double a, double b, double low, double high, double& lo, double& hi) {
    if (std::abs(b) < 1e-12) {
        if (a <= low || a >= high) hi = -std::numeric_limits<double>::infinity();
        return;
    }
    const double t1 = (low - a) / b, t2 = (high - a) / b;
    lo = std::max(lo, std::min(t1, t2));
    hi = std::min(hi, std::max(t1, t2));
}
}  // namespace

TurnedPicture::TurnedPicture(const SDL_Surface& picture, const TurnedPlacement& placement)
    : pixels_(static_cast<const Uint32*>(picture.pixels)),
      stride_(picture.pitch / 4),
      w_(picture.w),
      h_(picture.h) {
    // The canvas pixel's centre, taken about the picture's centre, turned back, flipped back
    // and scaled to the picture's pixels.
    const auto [cosine, sine] = turn(placement.degrees);
    const double sx = (placement.flip & SDL_FLIP_HORIZONTAL ? -1.0 : 1.0) * w_ / placement.width;
    const double sy = (placement.flip & SDL_FLIP_VERTICAL ? -1.0 : 1.0) * h_ / placement.height;
    const double dx = 0.5 - placement.centreX, dy = 0.5 - placement.centreY;
    ux_ = sx * cosine;
    uy_ = sx * sine;
    u0_ = sx * (cosine * dx + sine * dy) + w_ / 2.0 - 0.5;
    vx_ = -sy * sine;
    vy_ = sy * cosine;
    v0_ = sy * (cosine * dy - sine * dx) + h_ / 2.0 - 0.5;
}

std::pair<int, int> TurnedPicture::reach(int y, int canvasWidth) const {
    // A pixel shows the picture where its centre falls on it.
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    within(u0_ + uy_ * y, ux_, -0.5, w_ - 0.5, lo, hi);
    within(v0_ + vy_ * y, vx_, -0.5, h_ - 0.5, lo, hi);
    if (lo > hi) return {0, -1};
    // A pixel wider each way: the pixels themselves say whether they show.
    const double first = std::max(std::floor(lo) - 1, 0.0);
    const double last = std::min(std::ceil(hi) + 1, canvasWidth - 1.0);
    if (first > last) return {0, -1};
    return {static_cast<int>(first), static_cast<int>(last)};
}

Uint32 TurnedPicture::pixel(int x, int y) const {
    return sample(u0_ + ux_ * x + uy_ * y, v0_ + vx_ * x + vy_ * y);
}

void TurnedPicture::row(int x, int y, int count, Uint32* to) const {
    for (int i = 0; i < count; ++i) to[i] = pixel(x + i, y);
}

Uint32 TurnedPicture::sample(double u, double v) const {
    // Only where the pixel's centre falls on the picture, as the renderer turns it: the turned
    // edge stays hard, so that pieces laid edge to edge meet without a seam between two
    // half-clear rims.
    if (u < -0.5 || v < -0.5 || u >= w_ - 0.5 || v >= h_ - 0.5) return 0;
    // Not below zero now, so whole parts and rounding need no calls into the maths library
    // (which made a copy twice as dear).
    u = std::clamp(u, 0.0, w_ - 1.0);
    v = std::clamp(v, 0.0, h_ - 1.0);
    int x = static_cast<int>(u), y = static_cast<int>(v);
    auto wx = static_cast<Uint32>((u - x) * kSteps + 0.5);
    auto wy = static_cast<Uint32>((v - y) * kSteps + 0.5);
    if (wx == kSteps) ++x, wx = 0;
    if (wy == kSteps) ++y, wy = 0;
    const Uint32* top = pixels_ + static_cast<size_t>(y) * stride_;
    if (wx == 0 && wy == 0) return alphaOf(top[x]) ? top[x] : 0;
    const Uint32* bottom = y + 1 < h_ ? top + stride_ : top;
    const int right = std::min(x + 1, w_ - 1);
    const Uint32 p[4] = {top[x], top[right], bottom[x], bottom[right]};
    const Uint32 weight[4] = {(kSteps - wx) * (kSteps - wy), wx * (kSteps - wy), (kSteps - wx) * wy,
                              wx * wy};
    // Each channel on its own, as the renderer smooths its turns.
    Uint32 out = 0;
    for (int shift : {24, 16, 8, 0}) {
        Uint32 sum = kWhole / 2;
        for (int i = 0; i < 4; ++i) sum += weight[i] * channel(p[i], shift);
        out |= (sum / kWhole) << shift;
    }
    return alphaOf(out) ? out : 0;
}

}  // namespace skidline::engine::sdl
