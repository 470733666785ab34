#pragma once
// Keyboard and gamepad on a menu screen. The arrow keys, the d-pad or the stick move a visible
// focus to the nearest shown button in that direction; Enter, Space or the pad's A press the
// focused button exactly as a tap on it would (same press animation, same click, same
// action); the pad's B is the Back key. The focus ring stays hidden until a key or pad button
// is used and hides again at the next touch, so touch and mouse players never see it.
//
// A screen makes one when it has been shown and drops it before it is hidden.

#include "app/game.h"

#include <memory>
#include <vector>

namespace skidline::screens {

class KeyFocus {
  public:
    // `buttons` are the screen's buttons inside `view`; the ring is drawn on top of `view`.
    // `first` is focused when the ring first shows (the button a player most likely wants).
    KeyFocus(app::Game& game, engine::Group& view, std::vector<engine::ObjectPtr> buttons,
             engine::ObjectPtr first);
    ~KeyFocus();
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;

    // Where the focus would start or now is; the ring may be hidden.
    const engine::ObjectPtr& focused() const { return focused_; }
    void focus(engine::ObjectPtr button);
    bool ringShown() const;
    const std::shared_ptr<engine::Rect>& ring() const { return ring_; }

  private:
    bool onKey(const engine::KeyEvent& key);
    void move(float dx, float dy);
    void press();
    void showRing(bool shown);
    void placeRing();
    bool canTake(const engine::ObjectPtr& button) const;

    app::Game& game_;
    std::vector<engine::ObjectPtr> buttons_;
    engine::ObjectPtr focused_;
    std::shared_ptr<engine::Rect> ring_;
    bool pressing_ = false;  // our own tap is on its way through the input
    engine::Subscriptions subscriptions_;
};

}  // namespace skidline::screens
