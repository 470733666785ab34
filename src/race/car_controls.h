#pragma once
// The player's controls: the on-screen touch areas, the keyboard and a game controller, all
// setting the same driving flags of the car by the same rules.
//
// Touch areas have an active zone of 80 % of their width and height. Any event an area receives
// first releases its control; only "began" or "moved" inside the zone holds it again. So a
// finger sliding out of the zone releases the control in the area's outer band, while one that
// jumps out of the area in a single move leaves it held until the area hears from it again.
//
// Every source holds a control on its own (the touches together count as one source, as the
// areas hear every touch alike; each key is a source, and so is the autopilot), and the flags
// are worked out from the holds: releasing a key never lets go of what a finger still holds.
// Pressing one arrow, from whatever source, releases the other arrow in every source. Releasing
// the accelerator brakes; before the accelerator is first used neither it nor the brake is on.

#include "engine/input/input_events.h"
#include "race/player_car.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace skidline::race {

// A touch area by its centre and size, in content units.
struct TouchArea {
    float x = 0, y = 0;
    float width = 0, height = 0;
};

bool insideActiveZone(const TouchArea& area, float x, float y);
// Whether an area's control is held after it receives this event.
bool touchHolds(engine::TouchPhase phase, float x, float y, const TouchArea& area);

enum class Control { Accelerator, Left, Right };

// What a key does in the race. The controller's Start button is the Back key.
enum class KeyAction { None, Accelerate, SteerLeft, SteerRight, Reverse, Back };
KeyAction keyAction(std::string_view keyName);

// The key event the rest of the game knows as the Back key, for a key that acts as one under
// another name ("gamepad:start"); nothing for every other key. The race dispatches it again,
// so alerts, the pause and every Back handler treat it exactly like Back.
std::optional<engine::KeyEvent> asBackKey(const engine::KeyEvent& key);

class CarControls {
  public:
    // The flags must outlive the controls.
    explicit CarControls(DrivingFlags& flags) : flags_(flags) {}

    // A touch event received by the area of `control` (`area` is that area's centre and size).
    void touch(Control control, engine::TouchPhase phase, float x, float y, const TouchArea& area);
    // A touch event received by the reverse button: "began" toggles the gear.
    void touchReverse(engine::TouchPhase phase);

    // A key event; true when it is one of the driving keys (the Back key is not).
    bool key(const engine::KeyEvent& event);

    // Holds and releases by a named source ("autopilot"); the same rules as the areas and keys.
    void press(const std::string& source, Control control);
    void release(const std::string& source, Control control);
    void releaseAll(const std::string& source);
    void toggleReverse() { flags_.reverseGear = !flags_.reverseGear; }

    bool held(Control control) const { return !holds_[index(control)].empty(); }

  private:
    static size_t index(Control control) { return static_cast<size_t>(control); }
    void update();

    DrivingFlags& flags_;
    std::array<std::set<std::string>, 3> holds_;
    bool acceleratorUsed_ = false;
};

}  // namespace skidline::race
