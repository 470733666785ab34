/*
 * Keeps a running distance along the loop by adding the signed change between successive
 * projections of the car; `start` comes first, as each `follow` searches round the place the last
 * one left.
 */
#include "race/lap_progress.h"

#include <algorithm>
#include <cmath>

namespace skidline::race {

void LapProgress::start(const WaypointLoop& loop, Point car) {
    loop_ = &loop;
    const WaypointLoop::Projection projection = loop.nearest(car);
    last_ = car;
    along_ = projection.along;
    offLoop_ = projection.distance;
    driven_ = crossedAt_ = lastChange_ = 0;
}

void LapProgress::follow(Point car) {
    if (!loop_ || loop_->empty()) return;
    const double moved = std::hypot(car.x - last_.x, car.y - last_.y);
    last_ = car;
    const WaypointLoop::Projection projection =
        loop_->nearestNear(car, along_, moved + kSearchSlack);
    const double change = loop_->signedGap(along_, projection.along);
    // Only gains are capped: with 5 moved, a change of 40 adds 5, while -40 takes off 40.
    lastChange_ = change > 0 ? std::min(change, moved) : change;
    driven_ += lastChange_;
    along_ = projection.along;
    offLoop_ = projection.distance;
}

double LapProgress::lapShare() const {
    if (!loop_ || loop_->empty()) return 0;
    return (driven_ - crossedAt_) / loop_->length();
}

}  // namespace skidline::race
