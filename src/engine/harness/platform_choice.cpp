#include "engine/harness/platform_choice.h"

#include "engine/audio/sdl_mixer_device.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <string_view>

namespace skidline::engine::harness {

namespace {

// With no display SDL quietly falls back on a driver that draws nowhere, and the game would
// run in a window nobody can see. Unless that driver was asked for, there is no display.
bool onlyInvisibleDisplay(Log& log) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string_view current = driver ? driver : "";
    if (current != "offscreen" && current != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && current == asked) return false;
    log.say("no display: SDL found only its \"{}\" video driver", current);
    return true;
}

// Looks for a display before anything else is opened, so a machine without one hears of
// that alone. When there is one, video stays started for the window (the caller stops it
// once the window holds it): starting it afresh would connect to the display again, and a
// display server left without clients may reset in between, a fifth of a second.
bool displayAvailable(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log.say("no display: cannot start video ({})", SDL_GetError());
        return false;
    }
    if (!onlyInvisibleDisplay(log)) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

sdl::SdlPlatform::RendererChoice sdlRenderer(RendererKind kind) {
    using Choice = sdl::SdlPlatform::RendererChoice;
    switch (kind) {
        case RendererKind::Software:
            return Choice::Software;
        case RendererKind::OpenGL:
            return Choice::OpenGL;
        case RendererKind::Auto:
            break;
    }
    return Choice::Auto;
}

}  // namespace

std::optional<RendererKind> rendererKindNamed(std::string_view name) {
    if (name == "auto") return RendererKind::Auto;
    if (name == "software") return RendererKind::Software;
    if (name == "opengl") return RendererKind::OpenGL;
    return std::nullopt;
}

std::unique_ptr<Platform> openPlatform(Log& log, const PlatformChoice& choice) {
    if (choice.kind == PlatformKind::Headless) return std::make_unique<HeadlessPlatform>(log);
    const bool offscreen = choice.kind == PlatformKind::Offscreen;
    if (!offscreen && !displayAvailable(log)) return nullptr;
    sdl::SdlPlatform::Options options;
    options.flavour =
        offscreen ? sdl::SdlPlatform::Flavour::Offscreen : sdl::SdlPlatform::Flavour::Window;
    options.width = choice.width;
    options.height = choice.height;
    options.virtualClock = offscreen;
    options.renderer = sdlRenderer(choice.renderer);
    // Offscreen runs are for tests and screenshots: they keep the platform's silent recorder.
    if (!offscreen) options.audio = SdlMixerDevice::open(log);
    auto platform = sdl::SdlPlatform::open(log, std::move(options));
    if (!offscreen) SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the look for a display's hold
    return platform;
}

}  // namespace skidline::engine::harness
