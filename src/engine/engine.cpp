/*
 * Wires the engine's parts together and drives them one frame at a time. Listeners and services
 * sit in handler lists, each entry held through the Subscription its caller gets back. Frame
 * listeners and services are dispatched from step, app events and text from the deliver methods.
 */
#include "engine/engine.h"

#include <algorithm>

namespace skidline::engine {

Engine::Engine(Log& log, std::unique_ptr<Platform> platform, std::filesystem::path assetRoot)
    : log_(log),
      platform_(std::move(platform)),
      resources_(log, std::move(assetRoot)),
      scenes_(stage_, log),
      input_(stage_) {
    // Comes last because the platform is handed the whole engine, whose members are all built by
    // now.
    platform_->attach(*this);
}

Engine::~Engine() = default;

Subscription Engine::onFrame(std::function<void(const FrameEvent&)> handler) {
    return frameHandlers_.add(std::move(handler));
}

Subscription Engine::onAppEvent(std::function<void(AppEvent)> handler) {
    return appHandlers_.add(std::move(handler));
}

Subscription Engine::onTextInput(std::function<void(const std::string&)> handler) {
    return textHandlers_.add(std::move(handler));
}

Subscription Engine::addService(Service& service) {
    return services_.add(&service);
}

void Engine::deliverAppEvent(AppEvent event) {
    appHandlers_.dispatch([&](auto& handler) {
        handler(event);
        return false;
    });
    // Listeners hear of the quit first. run() looks at the flag only between frames, so the
    // current frame is still finished.
    if (event == AppEvent::Quit) requestQuit();
}

void Engine::deliverTextInput(const std::string& text) {
    textHandlers_.dispatch([&](auto& handler) {
        handler(text);
        return false;
    });
}

void Engine::step() {
    platform_->waitForNextFrame();
    platform_->pollEvents(*this);
    lastFrame_ = {platform_->now(), lastFrame_.frame + 1};
    // A copy, so listeners and services share one time and number even if one of them calls
    // step().
    FrameEvent frame = lastFrame_;
    animator_.update(frame.time);
    frameHandlers_.dispatch([&](auto& handler) {
        handler(frame);
        return false;
    });
    // A service removed by an earlier one this frame is skipped; one added waits a frame.
    services_.dispatch([&](Service* service) {
        service->update(frame.time);
        return false;
    });
    platform_->render(stage_);
}

void Engine::run() {
    while (!quit_) step();
}

}  // namespace skidline::engine
