#pragma once
// The player's car as the arcade model drives it: a signed speed along the nose, steering that
// turns the car on the spot at a rate growing with speed up to 50, acceleration fading towards
// the top speed, constant drag, automatic braking while the accelerator is released, a strong
// slow-down off the road and a speed cap while touching an obstacle.
//
// The car knows nothing of the scene: the race hands it the frame's time, the road and obstacle
// flags and the car's pose, and shows what it reports (the gear on the reverse button).
//
// Units: speed in model units (the car moves speed * 0.005 content units per ms, the HUD shows
// 0.8 * speed as km/h); time in ms; angles in degrees, 0 with the nose up the screen, clockwise.

#include "content/cars.h"

namespace skidline::race {

struct Point {
    double x = 0, y = 0;
};

// Where a car stands: its centre in content units and its heading (the shown object's rotation).
struct Pose {
    double x = 0, y = 0;
    double rotation = 0;
};

// The motion model both cars share.
namespace motion {
// Beyond this speed a car turns no faster.
inline constexpr double kFullTurnSpeed = 50;
// Degrees one steering step turns a car with steering constant `steer` at `speed` over `dt` ms.
double turnStep(double steer, double speed, double dt);
// Brings a heading just past 360 or below 0 back into range (one wrap; exactly 360 stays).
double wrapHeading(double degrees);
// Moves the pose along its nose by `speed` over `dt` ms.
void moveAlongNose(Pose& pose, double speed, double dt);
}  // namespace motion

// The four driving flags and the gear, as the controls set them. All off when a race begins:
// the car stands still until the accelerator is first touched.
struct DrivingFlags {
    bool accelPressed = false;   // the accelerator is held
    bool brakeOn = false;        // the accelerator has been released: brake automatically
    bool engineRevving = false;  // same as accelPressed; drives the engine volume
    bool steerLeft = false;
    bool steerRight = false;
    bool reverseGear = false;
};

// What one driving step leaves for the scene to show.
struct DriveResult {
    float reverseButtonAlpha = 0.3f;  // 1 in reverse gear, else 0.3
};

class PlayerCar {
  public:
    explicit PlayerCar(content::Ratings ratings) { reset(ratings); }

    // The race's reset: speed 0, the handling of the car's ratings, forward gear. The other
    // flags belong to the controls and are left alone.
    void reset(content::Ratings ratings);

    // One frame of driving (only while the race is playing): steer, wrap, move with the speed
    // the previous frame left, then drag, off-road slow-down, gear display, accelerator or
    // automatic brake, and the obstacle cap, in that order. `dt` is the frame's delta in ms.
    DriveResult drive(double dt, bool onRoad, bool onObstacle, Pose& pose);

    DrivingFlags flags;

    double playerSpeed = 0;  // signed; negative when reversing
    double playerAccel = 0;
    double playerBrake = 0;  // braking, and pulling out of reverse
    double playerTopSpeed = 0;
    double playerSteer = 0;

  private:
    void applyAccelerator(double dt);
    void applyAutomaticBrake(double dt);
    void applyObstacleCap(double dt);
};

}  // namespace skidline::race
