/*
 * Opens a screen for the engine through SDL, as a window or as a surface in memory, then feeds the
 * engine input, draws its stage and paces its frames. SdlPlatform::open builds the object and runs
 * openWindow or openOffscreen; either leaves sdlRenderer_ set on success, and window_ stays null
 * offscreen, which later methods test. A frame runs through pollEvents, which splits app events
 * from input, then render, then waitForNextFrame. pollEvents and render both call syncWindowSize,
 * so the stage follows the size of the output in pixels. Screenshots and captures share readFrame,
 * which needs an earlier render.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include "engine/audio/recording_audio_device.h"
#include "engine/display/resources.h"
#include "engine/engine.h"
#include "engine/system/log.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace skidline::engine::sdl {

namespace {

// The OpenGL renderer string of the renderer's current context, or "" when it has none.
std::string glRendererString() {
    using GetString = const unsigned char* (*)(unsigned);
    // With the function type and this constant spelled out here, the one query needs no OpenGL
    // header.
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Mesa's rasterisers that run on the CPU: drawing through them costs several times what
// SDL's own software renderer does.
bool isSoftwareRasteriser(std::string glRenderer) {
    std::transform(glRenderer.begin(), glRenderer.end(), glRenderer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matched as part of the lower-cased string, since the name usually comes with details after
    // it. An empty string matches none of them, so a context without a name counts as real
    // hardware.
    for (const char* name : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(name) != std::string::npos) return true;
    return false;
}

// Whether the machine may have a graphics card. On Linux every one shows up under /dev/dri;
// without any, OpenGL can only draw on the CPU, and finding that out by opening it costs a
// tenth of a second and 40 MiB of rasteriser. Elsewhere OpenGL is asked.
bool mayHaveGraphicsCard() {
#if defined(__linux__)
    std::error_code error;
    // The error_code overload reports a missing directory through `error` instead of throwing. A
    // directory that exists but is empty gives an iterator equal to the end one, and counts as no
    // card too.
    std::filesystem::directory_iterator devices("/dev/dri", error);
    return !error && devices != std::filesystem::directory_iterator();
#else
    return true;
#endif
}

}  // namespace

// Opening is a second step after construction because it can fail: the half-opened platform is
// then destroyed on return, and its destructor releases just what had been made so far.
std::unique_ptr<SdlPlatform> SdlPlatform::open(Log& log, Options options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform(log, std::move(options)));
    bool opened = platform->options_.flavour == Flavour::Window ? platform->openWindow()
                                                                : platform->openOffscreen();
    if (!opened) return nullptr;
    // Made last, as it needs the SDL renderer that the opening step has just set.
    platform->renderer_ = std::make_unique<Renderer>(log, platform->sdlRenderer_);
    return platform;
}

// clock_ reads options_, not the parameter, which has been moved from by then; this relies on
// options_ being declared before clock_. The empty function selects the virtual clock, and a
// window gets real time even when virtualClock is set.
SdlPlatform::SdlPlatform(Log& log, Options options)
    : log_(log),
      options_(std::move(options)),
      input_(std::make_unique<InputTranslator>()),
      clock_(options_.virtualClock && options_.flavour == Flavour::Offscreen
                 ? std::function<double()>{}
                 : std::function<double()>{sdlMilliseconds}) {
    audio_ = std::move(options_.audio);
    if (!audio_) audio_ = std::make_unique<RecordingAudioDevice>();
}

SdlPlatform::~SdlPlatform() {
    // Textures go before their renderer, controllers before their subsystem.
    renderer_.reset();
    input_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The offscreen renderer draws into this surface, so it is freed only after that renderer is
    // gone.
    if (target_) SDL_FreeSurface(target_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

// Each resource is stored in its member as soon as it exists, so a failure can simply return false
// and leave the clean-up to the destructor.
bool SdlPlatform::openWindow() {
    // Touches are reported as touches and the mouse as the mouse; SDL's copies of one as the
    // other would count every press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_.say("no display: cannot start video ({})", SDL_GetError());
        return false;
    }
    // Recorded only once the start has succeeded, so that the destructor quits no subsystem this
    // object did not start.
    subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    // Without controllers the game is still playable; they just never appear.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;

    // With high DPI allowed, the window's size in screen units and its output in pixels may
    // differ; windowPixels reads both.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Skidline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        log_.say("no display: cannot open a window ({})", SDL_GetError());
        return false;
    }
    std::string why;
    sdlRenderer_ = openWindowRenderer(why);
    if (!sdlRenderer_) {
        log_.say("no display: cannot draw into the window ({})", SDL_GetError());
        return false;
    }
    log_.say("renderer: {} ({})", rendererName(), why);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    // Read back from the renderer, as vsync that was asked for may not have been granted;
    // waitForNextFrame passes this on to the pacer.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Text input is on by default on desktops; it is for the text field to ask for.
    SDL_StopTextInput();
    return true;
}

// Auto tries the accelerated renderer only where a card may exist, and drops it again if OpenGL
// turns out to run on the CPU. OpenGL skips both checks and keeps whatever it gets. Software, and
// each attempt that yields no renderer, ends at the software renderer at the bottom, with `why`
// already filled in.
SDL_Renderer* SdlPlatform::openWindowRenderer(std::string& why) {
    const Uint32 vsync = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    if (options_.renderer == RendererChoice::Software) {
        why = "asked for";
    } else if (options_.renderer == RendererChoice::Auto && !mayHaveGraphicsCard()) {
        why = "no graphics card: nothing in /dev/dri";
    } else {
        // Index -1 lets SDL take the first driver that supports the flags.
        renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer) {
            why = fmt::format("no OpenGL: {}", SDL_GetError());
        } else {
            const std::string gl = glRendererString();
            if (options_.renderer == RendererChoice::OpenGL) {
                why = fmt::format("asked for; OpenGL is {}", gl.empty() ? "unnamed" : gl);
                return renderer;
            }
            if (!isSoftwareRasteriser(gl)) {
                why = fmt::format("OpenGL is {}", gl.empty() ? "unnamed" : gl);
                return renderer;
            }
            why = fmt::format("OpenGL is {}, a software rasteriser", gl);
            // A window can have only one SDL renderer, so this one must go before the software one
            // is created. `gl` is a copy, so the reason written above does not depend on the
            // context that ends here.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    // Presenting the software renderer's frame through another renderer costs 4-6 ms.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
}

// Starts events but no video, which is why no display is needed. The destructor frees the surface
// if the renderer cannot be made for it.
bool SdlPlatform::openOffscreen() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        log_.say("offscreen: cannot start events ({})", SDL_GetError());
        return false;
    }
    subsystems_ = SDL_INIT_EVENTS;
    target_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    sdlRenderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!sdlRenderer_) {
        log_.say("offscreen: cannot make a {}x{} surface to draw into ({})", options_.width,
                 options_.height, SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlPlatform::name() const {
    return options_.flavour == Flavour::Window ? "sdl" : "offscreen";
}

std::string SdlPlatform::rendererName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || !info.name) return "";
    return info.name;
}

void SdlPlatform::attach(Engine& engine) {
    syncWindowSize(engine.stage());
}

// Gives both sizes, so that positions in screen units can be scaled to pixels. On a display with a
// scale of 2, a 1280x720 window has an output of 2560x1440; offscreen both sizes are the same.
WindowPixels SdlPlatform::windowPixels() const {
    WindowPixels w;
    SDL_GetRendererOutputSize(sdlRenderer_, &w.pixelWidth, &w.pixelHeight);
    if (window_)
        SDL_GetWindowSize(window_, &w.windowWidth, &w.windowHeight);
    else
        w.windowWidth = w.pixelWidth, w.windowHeight = w.pixelHeight;
    // A minimised window may report nothing; keep the scale finite.
    w.windowWidth = std::max(w.windowWidth, 1);
    w.windowHeight = std::max(w.windowHeight, 1);
    return w;
}

// Does nothing while the size is unchanged or the output reports zero, so it is cheap to call
// every frame and a minimised window leaves the stage at its last size.
void SdlPlatform::syncWindowSize(Stage& stage) const {
    WindowPixels w = windowPixels();
    const ContentMetrics& m = stage.metrics();
    if (w.pixelWidth > 0 && w.pixelHeight > 0 &&
        (m.pixelWidth != w.pixelWidth || m.pixelHeight != w.pixelHeight))
        stage.setWindowSize(w.pixelWidth, w.pixelHeight);
}

// The window is measured once for the whole queue and again after each app event, as that may have
// been a resize: input queued behind it is then translated with the new size.
void SdlPlatform::pollEvents(Engine& engine) {
    WindowPixels window = windowPixels();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (handleAppEvent(event, engine)) {
            window = windowPixels();
            continue;
        }
        input_->handle(event, engine, window, now());
    }
    syncWindowSize(engine.stage());
}

bool SdlPlatform::handleAppEvent(const SDL_Event& event, Engine& engine) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine.deliverAppEvent(AppEvent::Quit);
            return true;
        case SDL_APP_WILLENTERBACKGROUND:
            // The clock stops before the engine hears of the suspension, and below it runs again
            // before the engine hears of the return, so now() is already right in both handlers.
            clock_.suspend();
            engine.deliverAppEvent(AppEvent::Suspend);
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            clock_.resume();
            engine.deliverAppEvent(AppEvent::Resume);
            return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                engine.deliverAppEvent(AppEvent::FocusLost);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                engine.deliverAppEvent(AppEvent::FocusGained);
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                syncWindowSize(engine.stage());
            // Window events without a case above are consumed as well and never reach the input
            // translator.
            return true;
        case SDL_KEYDOWN: {
            const auto& key = event.key;
            bool altEnter = key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT);
            if (altEnter) {
                // The fullscreen switch, not an Enter for the game.
                if (!key.repeat) setFullscreen(!fullscreen());
                // The press is kept from the game, so its release must be too. Repeats of a held
                // Alt+Enter also end here, without switching again.
                swallowEnterUp_ = true;
                return true;
            }
            // F11 switches too, and still reaches the game as "f11".
            if (key.keysym.sym == SDLK_F11 && !key.repeat) setFullscreen(!fullscreen());
            return false;
        }
        case SDL_KEYUP:
            // Alt is not checked here, as it may have been let go before Enter.
            if (event.key.keysym.sym == SDLK_RETURN && swallowEnterUp_) {
                swallowEnterUp_ = false;
                return true;
            }
            return false;
        default:
            return false;
    }
}

void SdlPlatform::render(Stage& stage) {
    syncWindowSize(stage);
    renderer_->draw(stage);
    // A bare pointer for readFrame, which draws this stage again for a window: the stage has to
    // live for as long as frames may be read.
    lastStage_ = &stage;
    // Timed with the real clock rather than now(), which stands still within a frame when virtual.
    // The figure includes any wait for vsync inside the present.
    const double before = sdlMilliseconds();
    SDL_RenderPresent(sdlRenderer_);
    lastPresentMs_ = sdlMilliseconds() - before;
}

// A virtual clock moves on by one frame without sleeping, so 60 calls advance it by 1000 ms
// however fast they run.
void SdlPlatform::waitForNextFrame() {
    if (clock_.isVirtual()) {
        clock_.advanceFrame();
        return;
    }
    pacer_.wait(vsync_);
}

// The caller owns the surface returned. Offscreen the last frame is still in target_, so only a
// window needs the second drawing.
SDL_Surface* SdlPlatform::readFrame() {
    if (!lastStage_) {
        log_.line("screenshot: nothing has been drawn yet");
        return nullptr;
    }
    // A window's frame is gone once presented; draw the same stage again, unpresented.
    if (window_) renderer_->draw(*lastStage_);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame || SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       frame->pixels, frame->pitch) != 0) {
        log_.say("screenshot: cannot read the frame ({})", SDL_GetError());
        if (frame) SDL_FreeSurface(frame);
        return nullptr;
    }
    // Some renderers leave the alpha of the frame undefined; the picture is opaque.
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may include padding, so rows are stepped on bytes before the
        // cast to pixels.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch);
        // 0x00336699 becomes 0xFF336699: the colour stays as it was.
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    return frame;
}

bool SdlPlatform::saveScreenshot(const std::filesystem::path& file) {
    SDL_Surface* frame = readFrame();
    if (!frame) return false;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(frame);
    // A failed conversion leaves `rgb` null and skips the write, so both failures share the
    // message below.
    bool saved = rgb && IMG_SavePNG(rgb, file.string().c_str()) == 0;
    if (!saved) log_.say("screenshot: cannot write {} ({})", file.string(), SDL_GetError());
    if (rgb) SDL_FreeSurface(rgb);
    return saved;
}

std::shared_ptr<Texture> SdlPlatform::captureFrame() {
    SDL_Surface* frame = readFrame();
    // The frame is handed over to the texture and so not freed here, unlike in saveScreenshot.
    return frame ? Texture::adopt(frame, "captured frame") : nullptr;
}

bool SdlPlatform::setWindowIcon(const std::filesystem::path& png) {
    // Having no window to decorate counts as success.
    if (!window_) return true;
    SDL_Surface* icon = IMG_Load(png.c_str());
    if (!icon) {
        log_.say("no window icon: cannot read {} ({})", png.string(), IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL keeps its own copy of the icon.
    SDL_FreeSurface(icon);
    return true;
}

// A failed switch is only logged: no flag is kept here, and fullscreen() asks the window each
// time.
void SdlPlatform::setFullscreen(bool on) {
    if (!window_ || on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log_.say("cannot switch fullscreen {} ({})", on ? "on" : "off", SDL_GetError());
}

bool SdlPlatform::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for desktop fullscreen as
    // well.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::string SdlPlatform::clipboardText() {
    if (!window_ || !SDL_HasClipboardText()) return {};
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // SDL allocated the text, so SDL must free it, after the copy is made; null is accepted.
    SDL_free(text);
    return copy;
}

}  // namespace skidline::engine::sdl
