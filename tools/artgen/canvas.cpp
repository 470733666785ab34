/*
 * Keeps a Cairo surface and its drawing context together as one movable object that creates and
 * frees both. Painters draw through the context or touch the pixel bytes directly, with a flush
 * before reading and a dirty mark after writing to keep the two in step. The blur works on those
 * bytes, running row and column passes three times over.
 */
#include "canvas.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace skidline::artgen {

Canvas::Canvas(int width, int height, Kind kind) : width_(width), height_(height), kind_(kind) {
    surface_ = cairo_image_surface_create(
        kind == Kind::Color ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_A8, width, height);
    // Cairo returns an error surface, not null, when it cannot make the image, so the status has
    // to be tested.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" +
                                 std::to_string(height) + " image");
    cr_ = cairo_create(surface_);
}

Canvas::~Canvas() {
    release();
}

Canvas::Canvas(Canvas&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)),
      width_(other.width_),
      height_(other.height_),
      kind_(other.kind_) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        release();
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        kind_ = other.kind_;
    }
    return *this;
}

void Canvas::release() {
    // A moved-from canvas holds null pointers here, so nothing is freed twice.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

double Canvas::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const uint8_t* row = data() + static_cast<size_t>(y) * stride();
    if (kind_ == Kind::Mask) return row[x] / 255.0;
    uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte.
    return (pixel >> 24) / 255.0;
}

void Canvas::writePng(const std::filesystem::path& file) const {
    flush();
    if (cairo_surface_write_to_png(surface_, file.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + file.string());
}

namespace {

// One box pass along a line of `count` samples `step` bytes apart.
void boxLine(uint8_t* line, int count, size_t step, int radius, std::vector<uint8_t>& scratch) {
    scratch.resize(count);
    for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
    int window = 2 * radius + 1;
    int sum = 0;
    auto at = [&](int i) { return i < 0 || i >= count ? 0 : scratch[i]; };
    for (int i = -radius; i <= radius; ++i) sum += at(i);
    for (int i = 0; i < count; ++i) {
        // Adding half the window rounds to nearest: radius 2 gives a window of 5, and a sum of 13
        // becomes (13 + 2) / 5 = 3.
        line[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
        sum += at(i + radius + 1) - at(i - radius);
    }
}

}  // namespace

void blurMask(Canvas& mask, int radius) {
    if (radius <= 0) return;
    mask.flush();
    uint8_t* data = mask.data();
    int stride = mask.stride();
    // Half the radius per box, repeated three times: radius 8 gives passes of 4, which reach 12
    // pixels in total.
    int pass = std::max(1, radius / 2);
    std::vector<uint8_t> scratch;
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < mask.height(); ++y)
            boxLine(data + static_cast<size_t>(y) * stride, mask.width(), 1, pass, scratch);
        for (int x = 0; x < mask.width(); ++x)
            boxLine(data + x, mask.height(), stride, pass, scratch);
    }
    mask.markDirty();
}

}  // namespace skidline::artgen
