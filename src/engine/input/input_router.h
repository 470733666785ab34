#pragma once
// Routes touches by point: the topmost object under the point with touch handlers gets the
// event first, then the next one below while none says "handled", then the screen-wide
// handlers. Touches are never captured: an object receives a touch's events only while the
// point is over it. A tap is a touch that ends within 20 content units of where it began,
// within 400 ms; it goes to tap handlers by the same rule, among the objects that were under
// the point when the finger lifted. An object that handled the end of that touch has used the
// gesture up: the tap goes no lower than it (no screen-wide tap either), even when its
// handler removed it, so pressing a close button never also taps what lay beneath.
// Keys go to every key listener in the order installed; the event is "handled" when any of
// them says so. A key filter (used by the engine's dialogs) may swallow a key first.

#include "engine/display/stage.h"
#include "engine/input/input_events.h"
#include "engine/subscription.h"

#include <functional>
#include <map>

namespace skidline::engine {

class InputRouter {
  public:
    explicit InputRouter(Stage& stage);

    void touch(TouchPhase phase, int id, float x, float y, double now);
    // Returns true when some listener handled it.
    bool key(const KeyEvent& event);

    Subscription onTouch(std::function<bool(const TouchEvent&)> handler);  // screen-wide
    Subscription onTap(std::function<bool(const TapEvent&)> handler);      // screen-wide
    Subscription onKey(std::function<bool(const KeyEvent&)> handler);
    // Sees the start of every touch the router takes, before it is routed and whatever
    // handles it: for code that only needs to know a finger or the mouse is in use.
    Subscription observeTouchStarts(std::function<void(const TouchEvent&)> observer) {
        return touchObservers_.add(std::move(observer));
    }

    // The mouse wheel at content point (x, y), in notches: positive dy is turned away from the
    // user (scrolls up). Listeners are asked in the order installed until one handles it.
    bool wheel(float x, float y, float dy) {
        return wheelHandlers_.dispatch([&](auto& handler) { return handler(x, y, dy); });
    }
    Subscription onWheel(std::function<bool(float x, float y, float dy)> handler) {
        return wheelHandlers_.add(std::move(handler));
    }
    // At most one filter; returns true to swallow the key before any listener sees it.
    void setKeyFilter(std::function<bool(const KeyEvent&)> filter) {
        keyFilter_ = std::move(filter);
    }

    // With multitouch off, only the first touch down is reported until it ends.
    void setMultitouch(bool on) { multitouch_ = on; }
    bool multitouch() const { return multitouch_; }

    // Keys currently held (by name), for code that polls.
    bool isDown(const std::string& key) const;

  private:
    struct Active {
        float xStart, yStart;
        double startTime;
    };
    Stage& stage_;
    HandlerList<std::function<bool(const TouchEvent&)>> touchHandlers_;
    HandlerList<std::function<bool(const TapEvent&)>> tapHandlers_;
    HandlerList<std::function<bool(const KeyEvent&)>> keyHandlers_;
    HandlerList<std::function<bool(float, float, float)>> wheelHandlers_;
    HandlerList<std::function<void(const TouchEvent&)>> touchObservers_;
    std::function<bool(const KeyEvent&)> keyFilter_;
    std::map<int, Active> active_;
    std::map<std::string, bool> held_;
    bool multitouch_ = false;
};

}  // namespace skidline::engine
