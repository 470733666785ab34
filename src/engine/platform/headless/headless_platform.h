#pragma once
// The platform without a machine: no window, no sound, a virtual clock and injected input.
// Each frame lasts exactly 1000/60 ms of virtual time, so runs are the same every time and
// as fast as the code allows. Tests and the harness inject touches and keys straight into
// `engine.input()` and app events through `engine.deliverAppEvent`.

#include "engine/audio/recording_audio_device.h"
#include "engine/platform/platform.h"

namespace skidline::engine {

class Log;

class HeadlessPlatform : public Platform {
  public:
    explicit HeadlessPlatform(Log& log) : log_(log) {}

    std::string name() const override { return "headless"; }
    void attach(Engine& engine) override { engine_ = &engine; }

    // Counted in whole frames so a long run does not drift.
    double now() override { return static_cast<double>(frames_) * 1000.0 / 60.0; }
    void pollEvents(Engine&) override {}
    void render(Stage&) override {}
    void waitForNextFrame() override { ++frames_; }

    bool saveScreenshot(const std::filesystem::path& file) override;
    bool canRender() const override { return false; }

    AudioDevice& audio() override { return audio_; }
    RecordingAudioDevice& recorder() { return audio_; }

    // The app goes to the background for `ms` and comes back: Suspend, then Resume, are
    // delivered to the attached engine at once. The clock does not count the time away.
    void suspendFor(double ms);
    // All the time spent suspended, for code that wants wall-clock time.
    double suspendedTime() const { return suspended_; }

  private:
    Log& log_;
    Engine* engine_ = nullptr;
    long frames_ = 0;
    double suspended_ = 0;
    RecordingAudioDevice audio_;
};

}  // namespace skidline::engine
