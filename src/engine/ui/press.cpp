#include "engine/ui/press.h"

#include <cmath>

namespace skidline::engine::ui {

namespace {

// Where the finger lifted, shared with the catcher so it can swallow that lift's tap after
// the press itself is gone.
struct Lift {
    bool done = false;
    float x = 0, y = 0;
};

bool samePoint(float ax, float ay, float bx, float by) {
    return std::fabs(ax - bx) < 0.5f && std::fabs(ay - by) < 0.5f;
}

// The transparent cover that follows the touch. Its handlers live exactly as long as it does.
struct Catcher {
    GroupPtr layer;
    std::shared_ptr<Rect> rect;
    Subscription touch, tap;
    ~Catcher() { drop(); }
    void drop() {
        // The layer keeps its newest catcher on top; let go of that place if it is ours.
        const auto& children = layer->children();
        if (!children.empty() && children.back() == rect) layer->keepOnTop(nullptr);
        rect->removeSelf();
    }
};

}  // namespace

struct Press::State : std::enable_shared_from_this<State> {
    State(Engine& e, Handlers h) : engine(e), handlers(std::move(h)) {}

    Engine& engine;
    Handlers handlers;
    Subscription targetTouch, targetTap;
    bool active = false;
    int touchId = 0;
    unsigned generation = 0;
    std::shared_ptr<Catcher> catcher;
    std::shared_ptr<Lift> lift;

    void begin(const TouchEvent& e);
    void onCatcherTouch(const TouchEvent& e);
    void finish(bool released, const TouchEvent* e);
    void dropCatcher(bool now);
};

void Press::State::begin(const TouchEvent& e) {
    active = true;
    touchId = e.id;
    ++generation;
    lift = std::make_shared<Lift>();

    // Generous on every side, so a window that grows while the finger is down stays covered.
    const ContentMetrics& m = engine.stage().metrics();
    auto rect = Rect::make(3 * m.actualContentWidth, 3 * m.actualContentHeight);
    rect->name = "press catcher";
    rect->anchorX = rect->anchorY = 0;
    rect->x = m.screenOriginX - m.actualContentWidth;
    rect->y = m.screenOriginY - m.actualContentHeight;
    rect->fill = {0, 0, 0, 0};
    // On top of the dialogs' layer and kept there: even a dialog opened mid-press lies below.
    const GroupPtr& layer = engine.stage().overlayLayer();
    layer->insert(rect);
    layer->keepOnTop(rect);

    catcher = std::make_shared<Catcher>();
    catcher->layer = layer;
    catcher->rect = rect;
    std::weak_ptr<State> weak = weak_from_this();
    catcher->touch = rect->onTouch([weak](const TouchEvent& event) {
        if (auto self = weak.lock()) self->onCatcherTouch(event);
        return false;
    });
    catcher->tap = rect->onTap([lifted = lift](const TapEvent& tap) {
        return lifted->done && samePoint(tap.x, tap.y, lifted->x, lifted->y);
    });

    if (auto began = handlers.began) began(e);
}

void Press::State::onCatcherTouch(const TouchEvent& e) {
    if (!active || e.id != touchId) return;
    switch (e.phase) {
        case TouchPhase::Began:
            break;
        case TouchPhase::Moved:
            if (auto moved = handlers.moved) moved(e);
            break;
        case TouchPhase::Ended: {
            // The target, if the lift reaches it, hears of it right after the catcher. Whether
            // it did is known once this dispatch is over: look again next frame.
            lift->done = true;
            lift->x = e.x;
            lift->y = e.y;
            std::weak_ptr<State> weak = weak_from_this();
            unsigned pressNumber = generation;
            engine.animator().after(0, [weak, pressNumber] {
                auto self = weak.lock();
                if (self && self->active && self->generation == pressNumber)
                    self->finish(false, nullptr);
            });
            break;
        }
        case TouchPhase::Cancelled:
            finish(false, &e);
            break;
    }
}

void Press::State::finish(bool released, const TouchEvent* e) {
    active = false;
    if (e && lift) {
        lift->done = true;
        lift->x = e->x;
        lift->y = e->y;
    }
    dropCatcher(!(lift && lift->done));
    auto keep = shared_from_this();
    if (released) {
        if (auto callback = handlers.released) callback(*e);
    } else if (auto callback = handlers.cancelled) {
        callback();
    }
}

void Press::State::dropCatcher(bool now) {
    auto dropped = std::move(catcher);
    catcher = nullptr;
    // Otherwise kept until the next frame: the router offers the lift's tap after the lift.
    if (dropped && !now) engine.animator().after(0, [dropped] { dropped->drop(); });
}

Press::Press(Engine& engine, const ObjectPtr& target, Handlers handlers)
    : state_(std::make_shared<State>(engine, std::move(handlers))) {
    std::weak_ptr<State> weak = state_;
    state_->targetTouch = target->onTouch([weak](const TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        if (e.phase == TouchPhase::Began) {
            if (self->active) self->finish(false, nullptr);
            self->begin(e);
        } else if (self->active && e.id == self->touchId && e.phase == TouchPhase::Ended) {
            self->finish(true, &e);
        }
        return true;  // a touch on the target is the target's
    });
    state_->targetTap = target->onTap([](const TapEvent&) { return true; });
}

Press::~Press() {
    state_->active = false;
    state_->dropCatcher(!(state_->lift && state_->lift->done));
}

bool Press::active() const {
    return state_->active;
}

void Press::cancel() {
    if (state_->active) state_->finish(false, nullptr);
}

}  // namespace skidline::engine::ui
