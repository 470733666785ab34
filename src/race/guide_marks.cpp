#include "race/guide_marks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace skidline::race {

namespace {

// A pointer's centre stays this far inside the screen's edge, and this far from what it keeps
// clear of: the arrow at half size reaches 57 units round its centre.
constexpr float kInset = 60, kReach = 57;
constexpr float kStepBack = 10;
constexpr float kArrowScale = 0.5f;
constexpr engine::Color kWayBackTint{0.35f, 1, 0.45f, 1};
constexpr float kMarkerSize = 36;
// The opponent counts as off screen once its whole car is: its half length beyond an edge.
constexpr float kCarReach = 64;

double distanceToBox(const engine::DisplayObject& box, Point point) {
    const double radians = box.rotation * std::numbers::pi / 180;
    const double dx = point.x - box.x, dy = point.y - box.y;
    // Into the box's own frame (turned back), centred on it.
    const double u = std::cos(radians) * dx + std::sin(radians) * dy;
    const double v = -std::sin(radians) * dx + std::cos(radians) * dy;
    const double outU = std::max(0.0, std::abs(u) - box.contentWidth() / 2.0);
    const double outV = std::max(0.0, std::abs(v) - box.contentHeight() / 2.0);
    return std::hypot(outU, outV);
}

}  // namespace

double distanceToRoad(const tracks::Level& level, Point point) {
    double nearest = std::numeric_limits<double>::infinity();
    if (const tracks::Layer* road = level.layer(2))
        for (const auto& piece : road->objects)
            nearest = std::min(nearest, distanceToBox(*piece->shown, point));
    return nearest;
}

GuideMarks::GuideMarks(app::Game& game, engine::Group& view, const tracks::Level& level,
                       engine::Color enemyColor, std::vector<ScreenBox> keepClear)
    : game_(game), level_(level), keepClear_(std::move(keepClear)) {
    arrow_ = engine::Image::make(game.engine.resources().image("Images/arrow.png"));
    arrow_->name = "wayBack";
    arrow_->xScale = arrow_->yScale = kArrowScale;
    // Green, so it reads as the way to go and not as the yellow steering arrows.
    arrow_->tint = kWayBackTint;
    arrow_->isVisible = false;
    view.insert(arrow_);
    enemyMarker_ = engine::Rect::make(kMarkerSize, kMarkerSize, kMarkerSize / 2);
    enemyMarker_->name = "enemyMarker";
    enemyMarker_->fill = enemyColor;
    enemyMarker_->stroke = {1, 1, 1, 1};
    enemyMarker_->strokeWidth = 4;
    enemyMarker_->isVisible = false;
    view.insert(enemyMarker_);
}

GuideMarks::~GuideMarks() {
    arrow_->removeSelf();
    enemyMarker_->removeSelf();
}

void GuideMarks::reset() {
    offRoadMs_ = 0;
    arrow_->isVisible = enemyMarker_->isVisible = false;
}

void GuideMarks::update(const GuideInputs& race) {
    if (race.onRoad) {
        offRoadMs_ = 0;
        arrow_->isVisible = false;
    } else if (race.playing) {
        offRoadMs_ += race.frameDelta;
        if (!arrow_->isVisible && offRoadMs_ > kOffRoadMs)
            arrow_->isVisible = distanceToRoad(level_, race.car) > kFarFromRoad;
    }
    if (arrow_->isVisible) {
        const Point at = atEdge(race.car, race.wayBack);
        arrow_->x = static_cast<float>(at.x);
        arrow_->y = static_cast<float>(at.y);
        // The picture points to the right.
        arrow_->rotation = static_cast<float>(
            std::atan2(race.wayBack.y - race.car.y, race.wayBack.x - race.car.x) * 180 /
            std::numbers::pi);
    }

    const app::ScreenMetrics& m = game_.particles;
    const bool offScreen =
        race.enemy &&
        (race.enemy->x < m.screenLeft - kCarReach || race.enemy->x > m.screenRight + kCarReach ||
         race.enemy->y < m.screenTop - kCarReach || race.enemy->y > m.screenBottom + kCarReach);
    enemyMarker_->isVisible = offScreen;
    if (offScreen) {
        const Point at = atEdge(race.car, *race.enemy);
        enemyMarker_->x = static_cast<float>(at.x);
        enemyMarker_->y = static_cast<float>(at.y);
    }
}

Point GuideMarks::atEdge(Point from, Point to) const {
    const app::ScreenMetrics& m = game_.particles;
    const double left = m.screenLeft + kInset, right = m.screenRight - kInset;
    const double top = m.screenTop + kInset, bottom = m.screenBottom - kInset;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length <= 0) return from;
    // The share of the way to `to` at which the line meets the inset edge.
    double share = std::numeric_limits<double>::infinity();
    if (dx > 0) share = std::min(share, (right - from.x) / dx);
    if (dx < 0) share = std::min(share, (left - from.x) / dx);
    if (dy > 0) share = std::min(share, (bottom - from.y) / dy);
    if (dy < 0) share = std::min(share, (top - from.y) / dy);
    share = std::max(0.0, share);
    // Back towards the car while something is in the way, never closer than the car's reach.
    const double nearest = std::min(share, (kCarReach + kReach) / length);
    for (double s = share; s >= nearest; s -= kStepBack / length) {
        const Point at{from.x + dx * s, from.y + dy * s};
        if (clear(at)) return at;
    }
    return {from.x + dx * nearest, from.y + dy * nearest};
}

bool GuideMarks::clear(Point at) const {
    for (const ScreenBox& box : keepClear_)
        if (at.x > box.left - kReach && at.x < box.right + kReach && at.y > box.top - kReach &&
            at.y < box.bottom + kReach)
            return false;
    return true;
}

bool GuideMarks::wayBackShown() const {
    return arrow_->isVisible;
}

float GuideMarks::wayBackDirection() const {
    return arrow_->rotation;
}

bool GuideMarks::enemyMarkerShown() const {
    return enemyMarker_->isVisible;
}

}  // namespace skidline::race
