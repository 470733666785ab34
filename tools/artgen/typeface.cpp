#include "typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace skidline::artgen {

struct Typeface::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Cairo tells us through this key when it no longer needs the FreeType face.
    cairo_user_data_key_t faceKey{};
};

Typeface::Typeface(const std::filesystem::path& fontFile) : library_(new Library) {
    if (FT_Init_FreeType(&library_->library) != 0) {
        delete library_;
        throw std::runtime_error("cannot start FreeType");
    }
    if (FT_New_Face(library_->library, fontFile.c_str(), 0, &library_->face) != 0) {
        FT_Done_FreeType(library_->library);
        delete library_;
        throw std::runtime_error("cannot read the font " + fontFile.string());
    }
    face_ = cairo_ft_font_face_create_for_ft_face(library_->face, 0);
    cairo_font_face_set_user_data(face_, &library_->faceKey, library_->face,
                                  [](void* face) { FT_Done_Face(static_cast<FT_Face>(face)); });
}

Typeface::~Typeface() {
    cairo_font_face_destroy(face_);
    // Cairo keeps scaled fonts in caches; emptying them lets it drop the face before FreeType
    // goes away. Every canvas is gone by now, so nothing still uses them.
    cairo_debug_reset_static_data();
    FT_Done_FreeType(library_->library);
    delete library_;
}

void Typeface::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace skidline::artgen
