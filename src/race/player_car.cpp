/*
 * Holds the motion functions shared by both cars and the player's speed model built on them. A
 * frame first moves the car with the speed left by the last one, then works out the next speed
 * from drag, ground, pedals and obstacle, so a changed flag shows in the movement one frame later.
 * Steering is the exception: it acts at once, before the move.
 */
#include "race/player_car.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skidline::race {

namespace motion {

double turnStep(double steer, double speed, double dt) {
    // With steer 1.3, speed 50 or more and 16 ms this is 1.3 * 16 * 0.003 * 50 = 3.12 degrees. A
    // standing car gets 0, and the absolute value keeps left and right the same in reverse.
    return steer * dt * 0.003 * std::min(std::abs(speed), kFullTurnSpeed);
}

double wrapHeading(double degrees) {
    if (degrees > 360) return degrees - 360;
    if (degrees < 0) return degrees + 360;
    return degrees;
}

void moveAlongNose(Pose& pose, double speed, double dt) {
    const double radians = pose.rotation * std::numbers::pi / 180;
    pose.x += std::sin(radians) * speed * dt * 0.005;
    // Screen y grows downwards, so heading 0 has to lower y. Speed 100 over 16 ms moves the car 8
    // units.
    pose.y -= std::cos(radians) * speed * dt * 0.005;
}

}  // namespace motion

namespace {
constexpr double kDragPerMs = 0.01;
constexpr double kOffRoadPerMs = 0.2;
constexpr double kOffRoadShare = 0.3;  // of the top speed, also the reverse gear's limit
constexpr double kObstacleSpeed = 30;
}  // namespace

void PlayerCar::reset(content::Ratings ratings) {
    const content::Handling handling = content::handlingOf(ratings);
    playerSpeed = 0;
    playerAccel = handling.acceleration;
    playerBrake = handling.braking;
    playerTopSpeed = handling.topSpeed;
    playerSteer = handling.steering;
    flags.reverseGear = false;
}

DriveResult PlayerCar::drive(double dt, bool onRoad, bool onObstacle, Pose& pose) {
    const double turn = motion::turnStep(playerSteer, playerSpeed, dt);
    // With both flags set the two turns cancel out.
    if (flags.steerLeft) pose.rotation -= turn;
    if (flags.steerRight) pose.rotation += turn;
    pose.rotation = motion::wrapHeading(pose.rotation);
    motion::moveAlongNose(pose, playerSpeed, dt);

    // Reversing has no drag.
    if (playerSpeed > 5) playerSpeed -= dt * kDragPerMs;
    if (!onRoad && playerSpeed > kOffRoadShare * playerTopSpeed) playerSpeed -= dt * kOffRoadPerMs;

    DriveResult result;
    result.reverseButtonAlpha = flags.reverseGear ? 1.0f : 0.3f;

    if (flags.accelPressed) applyAccelerator(dt);
    if (flags.brakeOn) applyAutomaticBrake(dt);
    if (onObstacle) applyObstacleCap(dt);
    return result;
}

void PlayerCar::applyAccelerator(double dt) {
    const double brakeStep = dt * 0.001 * playerBrake;
    if (!flags.reverseGear) {
        // Needs a speed above 0, so a standing car gets its first push from the brake step below.
        // At half the top speed the gain is half of playerAccel.
        if (playerSpeed > 0 && playerSpeed < playerTopSpeed)
            playerSpeed +=
                dt * 0.001 * playerAccel * (playerTopSpeed - playerSpeed) / playerTopSpeed;
        else if (playerSpeed <= 0)
            playerSpeed += brakeStep;  // pulling out of reverse first
    } else {
        if (playerSpeed > 0)
            playerSpeed -= brakeStep;  // a car still rolling forward is braked to 0 first
        else if (std::abs(playerSpeed) < kOffRoadShare * playerTopSpeed)
            playerSpeed -= dt * 0.001 * playerAccel;
    }
}

void PlayerCar::applyAutomaticBrake(double dt) {
    const double brakeStep = dt * 0.001 * playerBrake;
    if (playerSpeed > 0)
        playerSpeed -= brakeStep;
    else
        playerSpeed += brakeStep;
}

void PlayerCar::applyObstacleCap(double dt) {
    // Falls towards the limit by 0.5 % of itself per ms; a step that would cross it is skipped.
    const double step = std::abs(playerSpeed * 0.005 * dt);
    // Over 16 ms a step is 8 % of the speed: 40 falls to 36.8, while 32 would land at 29.44 and so
    // stays as it is.
    if (playerSpeed > kObstacleSpeed && playerSpeed - step > kObstacleSpeed)
        playerSpeed -= step;
    else if (playerSpeed < -kObstacleSpeed && playerSpeed + step < -kObstacleSpeed)
        playerSpeed += step;
}

}  // namespace skidline::race
