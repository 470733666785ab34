#pragma once
// The menu buttons' click: a short, bright tick.

#include "sound.h"

namespace skidline::soundgen {

Sound makeClick();

}  // namespace skidline::soundgen
