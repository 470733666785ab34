#pragma once
// The look of every interface button: a chunky candy-coloured face on a darker lip, glossy on
// top, with a dark outline, and its word in the cartoon typeface.

#include <string>

#include "canvas.h"
#include "color.h"
#include "shading.h"
#include "typeface.h"

namespace skidline::artgen {

// How far the face stands above its lip.
inline constexpr double kButtonLip = 7;

// A rounded button filling `box` (lip included), with its shadow.
void paintButtonFace(Canvas& canvas, const Box& box, double radius, const Color& color);

// A round button of the same kind.
void paintRoundButton(Canvas& canvas, double cx, double cy, double r, const Color& color);

// A button word, white with a dark outline, fitted into the box.
void paintButtonWord(Canvas& canvas, const Typeface& face, const std::string& word, const Box& box,
                     double maxSize);

}  // namespace skidline::artgen
