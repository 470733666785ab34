#include "engine/anim/animator.h"

#include <algorithm>
#include <limits>

namespace skidline::engine {

namespace {

// Frame times are sums of 1000/60 ms steps, so a due time that falls on a frame may differ
// from that frame's time by rounding alone. Within this much (ms) it counts as reached.
constexpr double kTimeTolerance = 1e-6;

// One animated property: where it starts (read when the tween starts moving) and ends.
struct Track {
    float DisplayObject::*field;
    float from = 0, to = 0;
};

}  // namespace

struct Animator::Tween {
    TweenId id = 0;
    std::weak_ptr<DisplayObject> object;
    // The object itself, used only while `object` has not expired: an update asks that
    // instead of taking a share of the object every frame.
    DisplayObject* target = nullptr;
    TweenParams params;
    double begin = 0;  // when it starts moving (start time + delay)
    bool moving = false;
    bool alive = true;
    std::vector<Track> tracks;
};

struct Animator::Timer {
    TimerId id = 0;
    double due = 0;
    std::function<void()> callback;
    bool alive = true;
};

TweenId Animator::to(const ObjectPtr& object, TweenParams params) {
    if (!object || object->removed()) return 0;
    auto tween = std::make_shared<Tween>();
    tween->id = ++nextId_;
    tween->object = object;
    tween->target = object.get();
    tween->begin = now_ + std::max(0.0, params.delay);
    tween->params = std::move(params);
    tweens_.push_back(tween);
    return tween->id;
}

void Animator::cancel(TweenId id) {
    for (auto& t : tweens_)
        if (t->id == id) t->alive = false;
    sweepTweens();
}

void Animator::cancelAll(const DisplayObject* object) {
    for (auto& t : tweens_)
        if (t->target == object) t->alive = false;
    sweepTweens();
}

void Animator::sweepTweens() {
    // While an update walks the list, the ended ones wait for it to finish.
    if (updating_ == 0) std::erase_if(tweens_, [](auto& t) { return !t->alive; });
}

bool Animator::running(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](auto& t) {
        if (t->id != id || !t->alive) return false;
        auto object = t->object.lock();
        return object && !object->removed();
    });
}

TimerId Animator::after(double ms, std::function<void()> callback) {
    auto timer = std::make_shared<Timer>();
    timer->id = ++nextId_;
    timer->due = now_ + std::max(0.0, ms);
    timer->callback = std::move(callback);
    earliestDue_ = std::min(earliestDue_, timer->due);
    timers_.push_back(timer);
    return timer->id;
}

void Animator::cancelTimer(TimerId id) {
    for (auto& t : timers_)
        if (t->id == id) t->alive = false;
    std::erase_if(timers_, [](auto& t) { return !t->alive; });
}

bool Animator::pending(TimerId id) const {
    return std::any_of(timers_.begin(), timers_.end(), [id](auto& t) { return t->id == id; });
}

size_t Animator::tweenCount() const {
    return std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) {
        if (!t->alive) return false;
        auto object = t->object.lock();
        return object && !object->removed();
    });
}

size_t Animator::timerCount() const {
    return timers_.size();
}

namespace {

void addTrack(std::vector<Track>& tracks, DisplayObject& object, float DisplayObject::*field,
              const std::optional<float>& to) {
    if (to) tracks.push_back({field, object.*field, *to});
}

}  // namespace

void Animator::update(double now) {
    now_ = now;
    // Only what exists now takes part; anything started by a callback below is appended and
    // waits a frame. Nothing leaves the list until this update is done.
    ++updating_;
    const size_t existing = tweens_.size();

    // The list's room is kept from frame to frame (a callback that updates again gets its own).
    auto due = std::move(dueTimers_);
    due.clear();
    // Most frames come before any timer is due: no need to look at each.
    if (earliestDue_ <= now + kTimeTolerance)
        for (auto& t : timers_)
            if (t->due <= now + kTimeTolerance) due.push_back(t);
    // Most frames have no timer due, or one; a sort would still take a buffer.
    if (due.size() > 1)
        std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->due < b->due; });
    for (auto& timer : due) {
        if (!timer->alive) continue;  // cancelled by an earlier callback
        timer->alive = false;
        std::erase_if(timers_, [](auto& t) { return !t->alive; });
        auto callback = std::move(timer->callback);
        if (callback) callback();
    }
    if (earliestDue_ <= now + kTimeTolerance) {
        earliestDue_ = std::numeric_limits<double>::infinity();
        for (auto& t : timers_) earliestDue_ = std::min(earliestDue_, t->due);
    }

    for (size_t i = 0; i < existing; ++i) {
        // Stays while this update runs, even when a callback cancels it or starts tweens that
        // move the list.
        Tween* tween = tweens_[i].get();
        if (!tween->alive) continue;
        // A tween still waiting out its delay needs no look at its object: one removed
        // meanwhile is dropped once it is due, and counts as ended already.
        if (now + kTimeTolerance < tween->begin) continue;
        if (tween->object.expired() || tween->target->removed()) {
            tween->alive = false;
            continue;
        }
        // Alive, and nothing below runs game code until the tween is done with it.
        DisplayObject* object = tween->target;
        if (!tween->moving) {
            tween->moving = true;
            auto& p = tween->params;
            addTrack(tween->tracks, *object, &DisplayObject::x, p.x);
            addTrack(tween->tracks, *object, &DisplayObject::y, p.y);
            addTrack(tween->tracks, *object, &DisplayObject::alpha, p.alpha);
            addTrack(tween->tracks, *object, &DisplayObject::xScale, p.xScale);
            addTrack(tween->tracks, *object, &DisplayObject::yScale, p.yScale);
            addTrack(tween->tracks, *object, &DisplayObject::rotation, p.rotation);
        }
        double duration = tween->params.time;
        double progress = duration > 0 ? (now - tween->begin) / duration : 1;
        bool done = now - tween->begin + kTimeTolerance >= duration;
        for (auto& track : tween->tracks)
            (*object).*track.field =
                done ? track.to
                     : track.from + (track.to - track.from) * static_cast<float>(progress);
        if (done) {
            tween->alive = false;
            auto onComplete = std::move(tween->params.onComplete);
            if (onComplete) onComplete();
        }
    }
    --updating_;
    sweepTweens();
    due.clear();
    dueTimers_ = std::move(due);
}

}  // namespace skidline::engine
