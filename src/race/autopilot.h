#pragma once
// Drives the player's car for demos and tests, only through the controls a player uses: it
// holds and releases the accelerator and the arrows and toggles the gear, and never moves the
// car itself. It follows the waypoint loop: it steers towards a point a little ahead on a
// smooth curve through the waypoints (which lie on the road's centre line, so the curve keeps
// to the road round bends where the straight lines between waypoints would cut across), lets
// go of the accelerator (so the car brakes) before bends too sharp for its speed, and backs
// away for a moment when the car is held by something solid.
//
// It keeps its own progress along the loop: the waypoint ahead of the car, found at the start
// by the nearest stretch of the whole loop, then looked for only a little way on from where
// it was, so a hairpin's other leg close by never pulls it across.

#include "race/car_controls.h"
#include "race/player_car.h"

#include <span>
#include <vector>

namespace skidline::race {

class Autopilot {
  public:
    // Once a frame while the race is playing, before the car's driving step. `loop` holds the
    // waypoints in driving order, in the same coordinates as `car` this frame; the whole world
    // may have moved since the last frame (the camera), as the autopilot measures everything
    // against the loop. `dt` is the frame's delta in ms.
    void drive(double dt, const Pose& car, const PlayerCar& model, std::span<const Point> loop,
               CarControls& controls);

    // Lets go of everything it holds and puts back the forward gear if it had reversed.
    void stop(CarControls& controls);

    // The index in the loop of the waypoint ahead of the car.
    size_t nextWaypoint() const;

    static constexpr const char* kSource = "autopilot";

  private:
    // One sample of the smooth curve, relative to the loop's first waypoint.
    struct PathPoint {
        Point at;
        double radius = 0;    // of the curve here; infinite on a straight
        size_t waypoint = 0;  // the waypoint ahead
    };
    static std::vector<PathPoint> smoothLoop(const std::vector<Point>& loop);

    void followLoop(std::span<const Point> loop);
    void findProgress(Point car);
    void steer(double dt, const Pose& car, const PlayerCar& model, Point target,
               CarControls& controls);
    double safeSpeed(Point car, const PlayerCar& model) const;
    bool stuck(double dt, Point car, double speed);
    void driveBackwards(double dt, Point car, const PlayerCar& model, CarControls& controls);

    std::vector<Point> shape_;  // the loop the path was made from, relative to its first point
    std::vector<PathPoint> path_;
    size_t at_ = 0;  // the path's stretch from path_[at_] to the next sample is the car's
    bool started_ = false;
    Point last_;  // where the car was the frame before, to see which way it slides
    bool hasLast_ = false;

    // Stuck watch: over each window, how far the car went against how far its speed says.
    double windowMs_ = 0;
    double expectedTravel_ = 0;
    Point windowStart_;

    // Backing away.
    bool reversing_ = false;
    double reverseMs_ = 0;
    Point reverseFrom_;
};

}  // namespace skidline::race
