#include "race/waypoint_loop.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skidline::race {

namespace {
// A squared distance this much larger than the best one so far is plainly farther, whatever
// the rounding of either; anything closer is settled by the distances themselves.
constexpr double kPlainlyFarther = 1 + 1e-9;
// Far more than any rounding of distances along the loop, in content units.
constexpr double kReachSlack = 1;
}  // namespace

WaypointLoop::WaypointLoop(const std::vector<Point>& waypoints) {
    if (waypoints.size() < 2) return;
    origin_ = waypoints.front();
    for (const Point& w : waypoints) points_.push_back({w.x - origin_.x, w.y - origin_.y});
    for (size_t i = 0; i < points_.size(); ++i) {
        const Point& a = points_[i];
        const Point& b = points_[(i + 1) % points_.size()];
        starts_.push_back(length_);
        lengths_.push_back(std::hypot(b.x - a.x, b.y - a.y));
        length_ += lengths_.back();
    }
}

WaypointLoop::Projection WaypointLoop::nearest(Point point) const {
    return nearestNear(point, 0, length_);
}

WaypointLoop::Projection WaypointLoop::nearestNear(Point point, double along, double reach) const {
    Projection best;
    if (empty()) return best;
    best.distance = std::numeric_limits<double>::infinity();
    double bestSquared = best.distance;
    const bool wholeLoop = reach >= length_ / 2;
    auto consider = [&](size_t i) {
        const Point& a = points_[i];
        const Point& b = points_[(i + 1) % points_.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double segment = lengths_[i];
        if (segment <= 0) return;
        // The part of this segment within reach, as distances from its start.
        double from = 0, to = segment;
        if (!wholeLoop) {
            const double startGap = signedGap(along, starts_[i]);
            from = std::max(from, -reach - startGap);
            to = std::min(to, reach - startGap);
            if (from > to) return;
        }
        const double t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / segment;
        const double on = std::clamp(t, from, to);
        const Point at{a.x + dx * on / segment, a.y + dy * on / segment};
        const double ex = point.x - at.x, ey = point.y - at.y;
        // The squared distance rules out the plainly farther cheaply; what is left is decided
        // by the distance, so the nearest is the same however it was found.
        const double squared = ex * ex + ey * ey;
        if (squared > bestSquared * kPlainlyFarther) return;
        const double distance = std::hypot(ex, ey);
        if (distance < best.distance) {
            best.distance = distance;
            bestSquared = squared;
            best.at = at;
            best.along = std::fmod(starts_[i] + on, length_);
        }
    };
    // Only the segments that may come within reach are looked at, a little more than the
    // stretch round `along` (each still decides for itself), in the loop's order.
    const size_t n = points_.size();
    const double low = along - reach - kReachSlack, high = along + reach + kReachSlack;
    if (wholeLoop || !(along >= 0 && along < length_) || high - low >= length_) {
        for (size_t i = 0; i < n; ++i) consider(i);
    } else if (low >= 0 && high < length_) {
        for (size_t i = segmentAt(low), last = segmentAt(high); i <= last; ++i) consider(i);
    } else {
        // The stretch runs over the first waypoint: its part after it, then the part before.
        const size_t endsAt = segmentAt(high >= length_ ? high - length_ : high);
        const size_t beginsAt = segmentAt(low < 0 ? low + length_ : low);
        const size_t firstPart = beginsAt > endsAt ? endsAt : n - 1;
        for (size_t i = 0; i <= firstPart; ++i) consider(i);
        for (size_t i = std::max(beginsAt, firstPart + 1); i < n; ++i) consider(i);
    }
    return best;
}

size_t WaypointLoop::segmentAt(double along) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), along);
    return static_cast<size_t>(after - starts_.begin()) - 1;
}

WaypointLoop::Span WaypointLoop::spanAt(double along) const {
    along = std::fmod(std::fmod(along, length_) + length_, length_);
    const size_t i = segmentAt(along);
    const Point& a = points_[i];
    const Point& b = points_[(i + 1) % points_.size()];
    return {a, b, along - starts_[i], lengths_[i]};
}

Point WaypointLoop::pointAt(double along) const {
    if (empty()) return {};
    const Span s = spanAt(along);
    const double share = s.length > 0 ? s.into / s.length : 0;
    return {s.a.x + (s.b.x - s.a.x) * share, s.a.y + (s.b.y - s.a.y) * share};
}

Point WaypointLoop::directionAt(double along) const {
    if (empty()) return {};
    const Span s = spanAt(along);
    if (s.length <= 0) return {0, -1};
    return {(s.b.x - s.a.x) / s.length, (s.b.y - s.a.y) / s.length};
}

double WaypointLoop::signedGap(double from, double to) const {
    if (empty()) return 0;
    double gap = to - from;
    // Both ends are usually within one length of each other, where fmod changes nothing.
    if (std::abs(gap) >= length_) gap = std::fmod(gap, length_);
    if (gap > length_ / 2) gap -= length_;
    if (gap <= -length_ / 2) gap += length_;
    return gap;
}

}  // namespace skidline::race
