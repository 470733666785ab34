#pragma once
// The text of the level files: fixed key order, whole numbers written without a decimal point,
// one object (or asset) per line so that changes read well in a diff.

#include <string>

#include "trackgen/level_model.h"

namespace skidline::trackgen {

std::string levelText(const Level& level);
std::string assetTableText();

}  // namespace skidline::trackgen
