#pragma once
// How far a car has driven along the waypoint loop, and whether the lap has been driven since
// its last counted crossing of the finish line.
//
// Every frame the car's centre is projected onto the loop, looking only near the previous
// projection, so a stretch of road running beside another never makes it jump across. A
// projection moving ahead adds its change, but never more than the car really moved that
// frame, so a cut across the infield gains only what was driven; one moving back takes its
// change away. A crossing of the finish line makes a lap only when at least 80 % of the
// loop's length has been driven since the previous one (or the start): reversing over the
// line, grazing it twice and shortcuts count nothing.

#include "race/waypoint_loop.h"

namespace skidline::race {

class LapProgress {
  public:
    static constexpr double kLapShare = 0.8;  // of the loop's length, for a lap to count
    // Beyond the car's own move, how far along the loop the projection is looked for: the
    // nearest point may jump ahead on the inside of a bend.
    static constexpr double kSearchSlack = 300;

    // Starts at the car's place, relative to the loop's first waypoint, with nothing driven.
    // The loop must outlive this.
    void start(const WaypointLoop& loop, Point car);
    // The car's place now; what it drove since the last call is added. Calling again at
    // the same place changes nothing.
    void follow(Point car);

    // Along the loop since the start (negative after driving backwards), in content units.
    double driven() const { return driven_; }
    // Along the loop since the last counted crossing, as a share of the loop's length.
    double lapShare() const;
    bool lapDriven() const { return lapShare() >= kLapShare; }
    // The finish line was crossed and counted: the next lap starts here.
    void countCrossing() { crossedAt_ = driven_; }

    // Where the car's projection lies along the loop now, [0, length).
    double along() const { return along_; }
    // The signed change of the last follow along the loop, as added to `driven`.
    double lastChange() const { return lastChange_; }
    // The distance from the car to the loop at the last follow.
    double offLoop() const { return offLoop_; }

  private:
    const WaypointLoop* loop_ = nullptr;
    Point last_;
    double along_ = 0, driven_ = 0, crossedAt_ = 0, lastChange_ = 0, offLoop_ = 0;
};

}  // namespace skidline::race
