#pragma once
// The race as a module of the app: the `play` scene and the race's harness hooks.

#include "app/module.h"

namespace skidline::race {

app::Module module();

}  // namespace skidline::race
