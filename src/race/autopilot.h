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
//
// Given a map of where the car can drive, it also finds its way back when it is lost: far
// off the road, held by something off the road, or making no headway along the loop. It then
// plans the shortest drive round what stands in the way to the road ahead (never behind, so
// it never sets off the wrong way round), follows it, backs away turning when the nose is
// against something and plans again, and takes up the loop where the drive comes out.

#include "race/car_controls.h"
#include "race/drive_map.h"
#include "race/drive_route.h"
#include "race/player_car.h"

#include <functional>
#include <memory>
#include <optional>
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

    // The map of where the car can drive, relative to the loop's first waypoint, and whether
    // the solids that open during the race are open now (asked only when it plans a drive).
    void useMap(std::shared_ptr<const DriveMap> map, std::function<bool()> opened);

    // Whether it is planning or following a drive back to the road.
    bool findingWayBack() const { return wayBack_ || search_; }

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
        double toNext = 0;    // the distance to the next sample
    };
    static std::vector<PathPoint> smoothLoop(const std::vector<Point>& loop);

    void followLoop(std::span<const Point> loop);
    void findProgress(Point car);
    // Turns the car from `heading` towards `towards`, both in degrees.
    void steer(double dt, double heading, double towards, const PlayerCar& model,
               CarControls& controls);
    double safeSpeed(Point car, const PlayerCar& model) const;
    bool stuck(double dt, Point car, double speed);
    // True when it has backed away far or long enough.
    bool driveBackwards(double dt, Point car, const PlayerCar& model, CarControls& controls);
    // The point a little ahead on the curve that it steers towards.
    Point loopTarget(Point car, const PlayerCar& model) const;
    // The way back: whether it is lost, planning, and the target on the planned drive.
    bool lost(double dt, bool held);
    void planWayBack(Point car);
    void goOnSearching();
    // Nothing once the car is back on the road ahead, or when no drive could be planned.
    std::optional<Point> wayBackTarget(Point car);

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

    // The way back.
    std::shared_ptr<const DriveMap> map_;
    std::function<bool()> opened_;
    double offLoop_ = 0;                 // the car's distance from the curve this frame
    double headwayMs_ = 0;               // the headway watch's window so far
    size_t headwayFrom_ = 0;             // where along the curve the window began
    double planWaitMs_ = 0;              // before it may plan again
    std::optional<RouteSearch> search_;  // under way
    std::optional<Route> wayBack_;
    size_t wayAt_ = 0;                 // the drive's leg from points[wayAt_] is the car's
    double wayMs_ = 0;                 // on this drive
    size_t aheadFrom_ = 0;             // the curve's sample the drive must come out at or after
    std::vector<size_t> goalSamples_;  // per goal of the drive, its sample of the curve
};

}  // namespace skidline::race
