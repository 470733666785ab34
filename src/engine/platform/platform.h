#pragma once
// What the engine needs of the machine. One implementation per backend: sdl (a window, or the
// offscreen flavour rendering into a surface) and headless (no window, virtual clock, injected
// input). See platform/README.md for writing another.

#include <filesystem>
#include <memory>
#include <string>

namespace skidline::engine {

class Engine;
class AudioDevice;
class Stage;
class Texture;

struct PlatformEvents;

enum class AppEvent { Suspend, Resume, FocusLost, FocusGained, Quit };

class Platform {
  public:
    virtual ~Platform() = default;
    virtual std::string name() const = 0;  // "sdl", "offscreen", "headless"

    // Called once by the engine that takes the platform, before its first frame. The engine
    // outlives every later call into the platform.
    virtual void attach(Engine&) {}

    // Milliseconds since start, not counting time the app spent suspended.
    virtual double now() = 0;
    // Feeds pending input and app events into the engine (touches, keys, resize, focus).
    virtual void pollEvents(Engine& engine) = 0;
    // Draws the stage; a no-op without a renderer.
    virtual void render(Stage& stage) = 0;
    // Blocks until the next frame is due (vsync or a 60 Hz pacer); virtual platforms advance
    // their clock by one frame (1000/60 ms) instead.
    virtual void waitForNextFrame() = 0;

    // The current frame as a PNG; false (and a console line) when nothing is rendered here.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    // The current frame as an image the game can show; nullptr when nothing is rendered here.
    virtual std::shared_ptr<Texture> captureFrame() { return nullptr; }
    virtual bool canRender() const = 0;

    // The window's icon, from a PNG file; platforms without a window ignore it. False, with
    // one console line, when the picture cannot be read.
    virtual bool setWindowIcon(const std::filesystem::path&) { return true; }
    virtual void setFullscreen(bool) {}
    virtual bool fullscreen() const { return false; }
    virtual void startTextInput() {}
    virtual void stopTextInput() {}
    virtual std::string clipboardText() { return {}; }

    // The platform's sound output (a recorder on headless).
    virtual AudioDevice& audio() = 0;
};

}  // namespace skidline::engine
