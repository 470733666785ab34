#pragma once
// Linear tweens and one-shot timers on the frame clock.
//
// Ordering rule: each frame, timers that have come due fire first (earliest due time first,
// then in the order they were started), then tweens advance, then the frame listeners run.
// Anything started from inside a callback is first considered on the next frame, with its
// start time taken as the current frame's time. Cancelling from inside a callback takes
// effect at once (a cancelled timer or tween never calls back). A tween on a removed object
// is dropped without calling its completion.
//
// Within one frame: due timers fire in (due time, start order); then the tweens that existed
// when the frame began advance in start order, each completion called right after its own
// tween lands on its end values. A tween's values are read from the object on the first
// frame at or after its start time plus delay, and that frame already moves it by the time
// elapsed since then; a time of 0 jumps to the end values on that frame. A tween holds its
// object weakly: it never keeps an object alive.

#include "engine/display/display_object.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace skidline::engine {

struct TweenParams {
    double time = 500;  // ms
    double delay = 0;   // ms
    std::optional<float> x, y, alpha, xScale, yScale, rotation;
    std::function<void()> onComplete;
};

using TweenId = unsigned long;
using TimerId = unsigned long;

class Animator {
  public:
    // Starts a tween from the object's current values (taken when the tween starts moving,
    // after its delay) to the given ones. Returns an id for cancel; 0 for a removed object.
    TweenId to(const ObjectPtr& object, TweenParams params);
    void cancel(TweenId id);
    void cancelAll(const DisplayObject* object);
    // False once finished or cancelled, and as soon as its object is removed.
    bool running(TweenId id) const;

    TimerId after(double ms, std::function<void()> callback);
    void cancelTimer(TimerId id);
    bool pending(TimerId id) const;

    // Runs due timers and advances tweens to frame time `now` (ms).
    void update(double now);
    double now() const { return now_; }
    size_t tweenCount() const;  // running tweens of objects not removed
    size_t timerCount() const;

  private:
    struct Tween;
    struct Timer;
    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Timer>> timers_;
    // Drops the ended tweens, unless an update is walking the list.
    void sweepTweens();
    // The timers one update fires, kept between frames for its room only.
    std::vector<std::shared_ptr<Timer>> dueTimers_;
    // No timer is due before this (one cancelled since may have been the earliest).
    double earliestDue_ = std::numeric_limits<double>::infinity();
    int updating_ = 0;  // updates under way
    unsigned long nextId_ = 0;
    double now_ = 0;
};

}  // namespace skidline::engine
