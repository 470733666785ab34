#pragma once
// The SDL platform in two flavours:
//  - window: a resizable, high-DPI aware window titled "Skidline". It draws with OpenGL on a
//    real graphics card, and with SDL's software renderer (presenting straight to the window)
//    where OpenGL would only be a software rasteriser, which costs several times more, or where
//    there is none; one console line says which and why. Vsync is asked for and frames are
//    paced to 60 Hz whether it blocks or not; F11 and Alt+Enter switch desktop fullscreen;
//    closing the window quits.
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
    enum class RendererChoice { Auto, Software, OpenGL };

    struct Options {
        Flavour flavour = Flavour::Window;
        // The window's size in screen units, or the offscreen surface's size in pixels.
        int width = 1280, height = 720;
        bool fullscreen = false;                         // window: start in desktop fullscreen
        RendererChoice renderer = RendererChoice::Auto;  // window only
        bool vsync = true;                               // window: wait for the display's refresh
        bool virtualClock = false;                       // offscreen: frames of exactly 1000/60 ms
        std::unique_ptr<AudioDevice> audio;              // the sound output; silent when empty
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
    // How long the last frame's present took, in ms.
    double lastPresentMs() const { return lastPresentMs_; }

  private:
    SdlPlatform(Log& log, Options options);
    bool openWindow();
    // The window's renderer as chosen, and the reason, for the console line.
    SDL_Renderer* openWindowRenderer(std::string& why);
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
    bool vsync_ = false;
    double lastPresentMs_ = 0;
    bool swallowEnterUp_ = false;
    Stage* lastStage_ = nullptr;
};

}  // namespace skidline::engine::sdl
