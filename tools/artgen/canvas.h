#pragma once
// One image being painted: a Cairo surface with its drawing context. ARGB canvases hold the
// art; A8 canvases hold masks (shadows, coverage) that painters read back pixel by pixel.

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace skidline::artgen {

class Canvas {
  public:
    enum class Kind { Color, Mask };

    Canvas(int width, int height, Kind kind = Kind::Color);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Kind kind() const { return kind_; }

    // Direct pixel access. Call flush() before reading what Cairo drew and markDirty() after
    // writing, so Cairo and the painter never disagree about the pixels.
    uint8_t* data() const { return cairo_image_surface_get_data(surface_); }
    int stride() const { return cairo_image_surface_get_stride(surface_); }
    void flush() const { cairo_surface_flush(surface_); }
    void markDirty() const { cairo_surface_mark_dirty(surface_); }

    // Coverage 0..1 of a mask pixel, or the alpha of a colour pixel.
    double alphaAt(int x, int y) const;

    // Throws std::runtime_error when the file cannot be written. Its folder must exist.
    void writePng(const std::filesystem::path& file) const;

  private:
    void release();

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0, height_ = 0;
    Kind kind_ = Kind::Color;
};

// Blurs a mask in place: three box passes each way, close to a gaussian of that radius.
void blurMask(Canvas& mask, int radius);

}  // namespace skidline::artgen
