#include "engine/input/input_router.h"

#include <cmath>

namespace skidline::engine {

namespace {

// How far (content units) and how long (ms) a touch may wander and last and still be a tap.
constexpr float kTapSlop = 20;
constexpr double kTapTime = 400;

}  // namespace

InputRouter::InputRouter(Stage& stage) : stage_(stage) {}

void InputRouter::touch(TouchPhase phase, int id, float x, float y, double now) {
    if (phase == TouchPhase::Began) {
        if (!multitouch_ && !active_.empty() && !active_.count(id)) return;
        active_[id] = {x, y, now};
    }
    auto known = active_.find(id);
    if (known == active_.end()) return;  // a move or end of a touch never reported
    Active start = known->second;
    bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    if (ending) active_.erase(known);

    // Held, so a handler that removes or frees objects cannot pull them out from under us.
    std::vector<ObjectPtr> under;
    for (DisplayObject* object : stage_.objectsAt(x, y))
        under.push_back(object->shared_from_this());

    TouchEvent event{phase, id, x, y, start.xStart, start.yStart, nullptr};
    if (phase == TouchPhase::Began)
        touchObservers_.dispatch([&](auto& observer) {
            observer(event);
            return false;
        });
    size_t handledBy = under.size();  // past the end: no object handled it
    for (size_t i = 0; i < under.size(); ++i) {
        if (!under[i]->hasTouchHandlers()) continue;
        event.target = under[i].get();
        if (under[i]->dispatchTouch(event)) {
            handledBy = i;
            break;
        }
    }
    if (handledBy == under.size()) {
        event.target = nullptr;
        touchHandlers_.dispatch([&](auto& handler) { return handler(event); });
    }

    bool tap = phase == TouchPhase::Ended && now - start.startTime <= kTapTime &&
               std::hypot(x - start.xStart, y - start.yStart) <= kTapSlop;
    if (!tap) return;
    TapEvent tapEvent{x, y, 1, nullptr};
    size_t lowest = handledBy == under.size() ? under.size() : handledBy + 1;
    for (size_t i = 0; i < lowest; ++i) {
        if (!under[i]->hasTapHandlers()) continue;
        tapEvent.target = under[i].get();
        if (under[i]->dispatchTap(tapEvent)) return;
    }
    if (handledBy < under.size()) return;
    tapEvent.target = nullptr;
    tapHandlers_.dispatch([&](auto& handler) { return handler(tapEvent); });
}

bool InputRouter::key(const KeyEvent& event) {
    if (event.phase == KeyPhase::Down)
        held_[event.name] = true;
    else
        held_.erase(event.name);
    // A copy, so a filter that replaces itself is not destroyed while it runs.
    if (auto filter = keyFilter_; filter && filter(event)) return true;
    bool handled = false;
    keyHandlers_.dispatch([&](auto& handler) {
        handled = handler(event) || handled;
        return false;  // every listener sees every key
    });
    return handled;
}

Subscription InputRouter::onTouch(std::function<bool(const TouchEvent&)> handler) {
    return touchHandlers_.add(std::move(handler));
}

Subscription InputRouter::onTap(std::function<bool(const TapEvent&)> handler) {
    return tapHandlers_.add(std::move(handler));
}

Subscription InputRouter::onKey(std::function<bool(const KeyEvent&)> handler) {
    return keyHandlers_.add(std::move(handler));
}

bool InputRouter::isDown(const std::string& key) const {
    return held_.count(key) > 0;
}

}  // namespace skidline::engine
