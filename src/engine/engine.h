#pragma once
// The engine: one object that owns the display tree, the clock-driven animation, scenes,
// input routing and the platform, and runs the frame loop. It knows nothing of the game.
//
// One frame (step): the platform waits until the frame is due (the headless one moves its
// clock one frame on); the platform's input and app events are delivered; the frame time is
// read from platform.now(); due timers fire and tweens advance; the frame listeners run in
// the order installed; then each service updates in the order added (the physics step, web
// completions, dialogs); then the stage is drawn. During all of it now() is the frame's time.

#include "engine/anim/animator.h"
#include "engine/display/resources.h"
#include "engine/display/stage.h"
#include "engine/input/input_router.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/subscription.h"
#include "engine/system/log.h"

#include <functional>
#include <memory>
#include <vector>

namespace skidline::engine {

struct FrameEvent {
    double time = 0;  // ms since start (suspended time not counted)
    long frame = 0;   // frames since start
};

// Something that runs once a frame after the frame listeners.
class Service {
  public:
    virtual ~Service() = default;
    virtual void update(double now) = 0;
};

class Engine {
  public:
    Engine(Log& log, std::unique_ptr<Platform> platform, std::filesystem::path assetRoot);
    ~Engine();

    Log& log() { return log_; }
    Platform& platform() { return *platform_; }
    Resources& resources() { return resources_; }
    Stage& stage() { return stage_; }
    Animator& animator() { return animator_; }
    SceneManager& scenes() { return scenes_; }
    InputRouter& input() { return input_; }

    Subscription onFrame(std::function<void(const FrameEvent&)> handler);
    Subscription onAppEvent(std::function<void(AppEvent)> handler);
    Subscription onTextInput(std::function<void(const std::string&)> handler);

    // Services are not owned: a service is updated once a frame, in the order added, until
    // its subscription goes, so keep the subscription no longer than the service. One removed
    // during a frame is not updated again; one added during a frame is first updated on the
    // next.
    [[nodiscard]] Subscription addService(Service& service);

    // Called by platforms from pollEvents. Quit also requests the loop to stop.
    void deliverAppEvent(AppEvent event);
    void deliverTextInput(const std::string& text);

    // Runs one frame.
    void step();
    // Runs frames until a quit is requested.
    void run();
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    double now() const { return lastFrame_.time; }
    long frameCount() const { return lastFrame_.frame; }

  private:
    Log& log_;
    std::unique_ptr<Platform> platform_;
    Resources resources_;
    Stage stage_;
    Animator animator_;
    SceneManager scenes_;
    InputRouter input_;
    HandlerList<std::function<void(const FrameEvent&)>> frameHandlers_;
    HandlerList<std::function<void(AppEvent)>> appHandlers_;
    HandlerList<std::function<void(const std::string&)>> textHandlers_;
    HandlerList<Service*> services_;
    FrameEvent lastFrame_;
    bool quit_ = false;
};

}  // namespace skidline::engine
