#pragma once
// A press on one display object, the way the widgets need it. Touches are routed by point and
// never captured, so an object alone cannot tell when a finger that went down on it slides off
// or lifts somewhere else. A press follows its touch everywhere by keeping a transparent,
// screen-wide catcher on top of the overlay layer (above everything, dialogs included) for as
// long as the finger is down; the catcher sees every event first and never handles one, so
// routing below it is unchanged.
//
// A press begins with a touch down on the target. `moved` then hears every move of that
// touch, wherever it is. It ends either `released` (the lift reached the target itself: it was
// over the target and nothing above it took the lift) or `cancelled` (lifted elsewhere, the
// touch was cancelled, or cancel() was called). The target claims every touch and tap on it,
// and the tap that ends a press never reaches anything else, even when `released` removed the
// target.
//
// Callbacks may destroy the Press (or the widget owning it).

#include "engine/engine.h"

#include <functional>
#include <memory>

namespace skidline::engine::ui {

class Press {
  public:
    struct Handlers {
        std::function<void(const TouchEvent&)> began;
        std::function<void(const TouchEvent&)> moved;
        std::function<void(const TouchEvent&)> released;
        std::function<void()> cancelled;
    };

    Press(Engine& engine, const ObjectPtr& target, Handlers handlers);
    ~Press();
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;

    bool active() const;
    // Ends a press in progress as cancelled.
    void cancel();

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace skidline::engine::ui
