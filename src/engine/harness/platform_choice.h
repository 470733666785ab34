#pragma once
// Opens the platform a run asks for, so the program's entry point needs no backend headers.

#include "engine/platform/platform.h"
#include "engine/system/log.h"

#include <memory>
#include <optional>
#include <string_view>

namespace skidline::engine::harness {

enum class PlatformKind {
    Window,     // a real window, real time
    Offscreen,  // software rendering into a surface, virtual time: screenshots work anywhere
    Headless,   // nothing drawn, no sound, virtual time
};

// How a window draws: `Auto` takes OpenGL on a real graphics card and the software renderer
// where OpenGL would run on the CPU or is missing.
enum class RendererKind { Auto, Software, OpenGL };

struct PlatformChoice {
    PlatformKind kind = PlatformKind::Window;
    int width = 1280, height = 720;  // the window's size, or the offscreen frame's pixels
    RendererKind renderer = RendererKind::Auto;  // a window only
};

// "auto", "software" or "opengl"; nullopt for anything else.
std::optional<RendererKind> rendererKindNamed(std::string_view name);

// nullptr, with a console line saying why, when the platform cannot be opened (no display).
std::unique_ptr<Platform> openPlatform(Log& log, const PlatformChoice& choice);

}  // namespace skidline::engine::harness
