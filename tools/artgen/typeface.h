#pragma once
// The cartoon typeface loaded straight from its font file through FreeType, so every word is
// drawn in exactly that face on every machine (no font lookup by name).

#include <cairo.h>

#include <filesystem>

namespace skidline::artgen {

class Typeface {
  public:
    // Throws std::runtime_error when the file is not a font FreeType can read.
    explicit Typeface(const std::filesystem::path& fontFile);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    cairo_font_face_t* face() const { return face_; }
    // Selects the face at `size` pixels on a context, with the hinting that keeps output
    // identical everywhere (none) and grey anti-aliasing.
    void use(cairo_t* cr, double size) const;

  private:
    struct Library;
    Library* library_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
};

}  // namespace skidline::artgen
