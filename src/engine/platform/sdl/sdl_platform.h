#pragma once
// The SDL platform in two flavours:
//  - window: a resizable, high-DPI aware window titled "Skidline" with the accelerated renderer
//    where there is one (else the software renderer), vsync where available (else a 60 Hz
//    pacer); F11 and Alt+Enter switch desktop fullscreen; closing the window quits.
//  - offscreen: the software renderer drawing into a surface of a given pixel size; needs no
//    display, so tests can take real screenshots. Its clock is real or, on request, virtual
//    (frames of exactly 1000/60 ms, as on the headless platform).
// Input arrives as the engine's touches and keys (see input_translator.h); app events as
// AppEvent. Time spent suspended is not counted by now().

#include "engine/audio/audio_device.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl/frame_clock.h"
#include "engine/platform/sdl/frame_pacer.h"
#include "engine/platform/sdl/input_translator.h"
#include "engine/platform/sdl/renderer.h"

#include <SDL.h>

#include <memory>

namespace skidline::engine::sdl {

class SdlPlatform : public Platform {
  public:
    enum class Flavour { Window, Offscreen };

    struct Options {
        Flavour flavour = Flavour::Window;
        // The window's size in screen units, or the offscreen surface's size in pixels.
        int width = 1280, height = 720;
        bool fullscreen = false;             // window: start in desktop fullscreen
        bool softwareRenderer = false;       // window: skip the accelerated renderer
        bool vsync = true;                   // window: wait for the display's refresh
        bool virtualClock = false;           // offscreen: frames of exactly 1000/60 ms
        std::unique_ptr<AudioDevice> audio;  // the sound output; silent when empty
    };

    // nullptr, with one console line saying why, when no display or renderer can be opened.
    static std::unique_ptr<SdlPlatform> open(Log& log, Options options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    std::string name() const override;
    void attach(Engine& engine) override;
    double now() override { return clock_.now(); }
    void pollEvents(Engine& engine) override;
    void render(Stage& stage) override;
    void waitForNextFrame() override;

    // Written from the last frame drawn, as an opaque RGB PNG.
    bool saveScreenshot(const std::filesystem::path& file) override;
    std::shared_ptr<Texture> captureFrame() override;
    bool canRender() const override { return true; }

    bool setWindowIcon(const std::filesystem::path& png) override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override;
    void startTextInput() override { SDL_StartTextInput(); }
    void stopTextInput() override { SDL_StopTextInput(); }
    std::string clipboardText() override;
    AudioDevice& audio() override { return *audio_; }

    // For benchmarks and tests of the backend itself.
    SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
    SDL_Window* sdlWindow() const { return window_; }  // nullptr offscreen
    const Renderer& renderer() const { return *renderer_; }
    std::string rendererName() const;
    bool vsync() const { return vsync_; }

  private:
    SdlPlatform(Log& log, Options options);
    bool openWindow();
    bool openOffscreen();
    WindowPixels windowPixels() const;
    void syncWindowSize(Stage& stage) const;
    // Handles what is not input: window, app and quit events. False for anything else.
    bool handleAppEvent(const SDL_Event& event, Engine& engine);
    // The last frame as a new ARGB8888 surface, or nullptr (said on the log).
    SDL_Surface* readFrame();

    Log& log_;
    Options options_;
    Uint32 subsystems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InputTranslator> input_;
    std::unique_ptr<AudioDevice> audio_;
    FrameClock clock_;
    FramePacer pacer_;
    double lastWake_ = 0;
    bool vsync_ = false;
    bool swallowEnterUp_ = false;
    Stage* lastStage_ = nullptr;
};

}  // namespace skidline::engine::sdl
