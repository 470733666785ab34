#pragma once
// A PNG read back as pixels (a screenshot, or an image of the assets), and colours compared
// with a tolerance: the software renderer's rounding and smoothing move a channel by a step
// or two.

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

namespace skidline::testing {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Every channel within `tolerance` of the other's.
inline bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

MATCHER_P2(RgbWithin, expected, tolerance,
           "within " + ::testing::PrintToString(tolerance) + " of " +
               ::testing::PrintToString(expected)) {
    return near(arg, expected, tolerance);
}

// Colour channels may differ by a step or two of rounding and smoothing.
inline auto Near(Rgb expected, int tolerance = 3) {
    return RgbWithin(expected, tolerance);
}

// A screenshot read back from its PNG file.
class Picture {
  public:
    explicit Picture(const std::filesystem::path& png) {
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        if (loaded) surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (loaded) SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Rgb at(int x, int y) const {
        auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                static_cast<int>(p & 0xFF)};
    }
    // Pixels in the rectangle [x0, x1) x [y0, y1) that pass the test.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width()); ++x) n += test(at(x, y));
        return n;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// The colour at the middle of a picture; black when it could not be read.
inline Rgb middleOf(const Picture& picture) {
    return picture.valid() ? picture.at(picture.width() / 2, picture.height() / 2) : Rgb{};
}

}  // namespace skidline::testing
