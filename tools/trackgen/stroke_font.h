#pragma once
// A few stroked characters for labelling previews without a font library: the digits and the
// letters of waypoint names and of "area".

#include <cairo.h>

#include <string_view>

namespace skidline::trackgen {

// Strokes `text` centred on (x, y), each character `height` tall, with the current source.
void strokeText(cairo_t* cr, std::string_view text, double x, double y, double height);

}  // namespace skidline::trackgen
