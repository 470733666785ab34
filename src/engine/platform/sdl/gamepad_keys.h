#pragma once
// One game controller seen as keys. Buttons map straight to "gamepad:<button>" keys. The
// right trigger and the left stick's x axis become "gamepad:rt", "gamepad:stickleft" and
// "gamepad:stickright": a key goes down when its axis passes 50 % and comes up again only
// below 30 %, so an axis resting near the threshold does not chatter.

#include <SDL.h>

#include <set>
#include <string>
#include <vector>

namespace skidline::engine::sdl {

struct KeyChange {
    std::string name;
    bool down = false;
};

class GamepadKeys {
  public:
    static constexpr float kPressAt = 0.5f;
    static constexpr float kReleaseBelow = 0.3f;

    std::vector<KeyChange> button(Uint8 button, bool down);
    // An axis value from SDL (-32768..32767; triggers 0..32767).
    std::vector<KeyChange> axis(Uint8 axis, Sint16 value);
    // Everything still held comes up (the controller went away).
    std::vector<KeyChange> releaseAll();

  private:
    void setHeld(const std::string& name, bool down, std::vector<KeyChange>& out);
    // Applies the thresholds to one key driven by an axis amount of 0..1.
    void drive(const std::string& name, float amount, std::vector<KeyChange>& out);
    std::set<std::string> held_;
};

}  // namespace skidline::engine::sdl
