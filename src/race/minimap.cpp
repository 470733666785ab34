/*
 * Paints the road and the finish line once, in the constructor, into a single picture, and from
 * then on moves only the dots over it. The first road piece serves as an anchor: its place at
 * painting is kept, and however far it has shifted since is taken off a point before scaling, so
 * the picture stays valid while the level's objects move. A level without road leaves the picture
 * null, which `update` and `shown` test before anything else.
 */
#include "race/minimap.h"

#include "engine/display/texture_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace skidline::race {

namespace {

// Below the speed text (top + 60, glyphs 77 high), in from the left as it is.
constexpr float kMapX = 20, kMapY = 110;
constexpr float kDotSize = 14;
constexpr float kFinishThickness = 3;  // map pixels, so the line always shows
constexpr engine::Color kBackdrop{0, 0, 0, 0.3f};
constexpr engine::Color kFinishColor{1, 1, 1, 1};

std::shared_ptr<engine::Rect> makeDot(engine::Color color) {
    auto dot = engine::Rect::make(kDotSize, kDotSize, kDotSize / 2);
    dot->fill = color;
    dot->stroke = {1, 1, 1, 1};
    dot->strokeWidth = 2;
    return dot;
}

}  // namespace

Minimap::Minimap(app::Game& game, engine::Group& view, const tracks::Level& level,
                 const engine::Image& playerCar, const engine::Image* enemyCar)
    : group_(engine::Group::make()) {
    group_->name = "minimap";
    view.insert(group_);
    const tracks::Layer* road = level.layer(2);
    if (!road || road->objects.empty()) return;
    anchor_ = road->objects.front()->shown;
    anchorAtPaint_ = {road->objects.front()->shown->x, road->objects.front()->shown->y};

    // The road's box in the world.
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left,
           bottom = -left;
    for (const auto& piece : road->objects) {
        const engine::DisplayObject& shown = *piece->shown;
        // Half the diagonal is the farthest a corner can lie from the centre at any rotation, so
        // the box holds a turned piece without working out its corners: one of 300 by 400 reaches
        // 250.
        const double reach = std::hypot(shown.contentWidth(), shown.contentHeight()) / 2;
        left = std::min(left, shown.x - reach);
        right = std::max(right, shown.x + reach);
        top = std::min(top, shown.y - reach);
        bottom = std::max(bottom, shown.y + reach);
    }
    // The smaller ratio keeps both sides within their limits and the road's proportions intact: if
    // the width allows 0.05 and the height 0.04, 0.04 is used for both.
    scale_ = std::min(kMaxWidth / (right - left), kMaxHeight / (bottom - top));
    left_ = left;
    top_ = top;
    const int width = static_cast<int>(std::ceil((right - left) * scale_));
    const int height = static_cast<int>(std::ceil((bottom - top) * scale_));

    engine::TexturePainter painter(width, height);
    // Painting order matters: the backdrop goes first, then the road, then the finish line on top.
    painter.fillBox(width / 2.0f, height / 2.0f, static_cast<float>(width),
                    static_cast<float>(height), 0, kBackdrop);
    auto paint = [&](const engine::DisplayObject& shown) {
        return Point{(shown.x - left) * scale_, (shown.y - top) * scale_};
    };
    for (const auto& piece : road->objects) {
        const auto* image = dynamic_cast<const engine::Image*>(piece->shown.get());
        // A piece without a picture is not painted, though it has already counted towards the box.
        if (!image || !image->texture()) continue;
        const Point at = paint(*image);
        painter.drawImage(*image->texture(), static_cast<float>(at.x), static_cast<float>(at.y),
                          static_cast<float>(image->contentWidth() * scale_),
                          static_cast<float>(image->contentHeight() * scale_), image->rotation);
    }
    if (auto finish = level.findLayerObject("objects", "finish")) {
        const engine::DisplayObject& line = *finish->shown;
        const Point at = paint(line);
        // The line lies across the road: its long side is the road's width.
        const bool wide = line.contentWidth() >= line.contentHeight();
        // Only the long side is scaled: at 0.05 a line of 400 by 20 is painted 20 by 3, not 20 by
        // 1.
        const float across =
            static_cast<float>((wide ? line.contentWidth() : line.contentHeight()) * scale_);
        painter.fillBox(static_cast<float>(at.x), static_cast<float>(at.y),
                        wide ? across : kFinishThickness, wide ? kFinishThickness : across,
                        line.rotation, kFinishColor);
    }
    picture_ = engine::Image::make(painter.finish("minimap"), static_cast<float>(width),
                                   static_cast<float>(height));
    // Placed by its top left corner, which `onMap` relies on when it adds scaled offsets to the
    // picture's x and y.
    picture_->anchorX = picture_->anchorY = 0;
    picture_->alpha = kAlpha;
    const app::ScreenMetrics& m = game.particles;
    picture_->x = m.screenLeft + kMapX;
    picture_->y = m.screenTop + kMapY;
    group_->insert(picture_);

    // Made whenever the picture is, so `update` needs no test of its own for this dot; the
    // opponent's may be missing.
    playerDot_ =
        makeDot(playerCar.texture() ? engine::averageColor(*playerCar.texture()) : engine::Color{});
    group_->insert(playerDot_);
    if (enemyCar && enemyCar->texture()) {
        enemyDot_ = makeDot(engine::averageColor(*enemyCar->texture()));
        group_->insert(enemyDot_);
    }
}

Minimap::~Minimap() {
    group_->removeSelf();
}

Point Minimap::onMap(Point world) const {
    // Back to where the point lay when the map was painted.
    Point anchor = anchorAtPaint_;
    // Held weakly: once the piece is gone, the place at painting stands in and no shift is taken
    // off.
    if (auto now = anchor_.lock()) anchor = {now->x, now->y};
    // For example, an anchor painted at 500 and now at 300 puts a car at 700 back to 900; with the
    // box's left at 100 and a scale of 0.05, its dot lies 40 units inside the picture's left edge.
    const double x = world.x - anchor.x + anchorAtPaint_.x;
    const double y = world.y - anchor.y + anchorAtPaint_.y;
    return {picture_->x + (x - left_) * scale_, picture_->y + (y - top_) * scale_};
}

void Minimap::update(Point player, std::optional<Point> enemy) {
    // While hidden, the dots keep their last places until the first update after the map is shown
    // again.
    if (!picture_ || !group_->isVisible) return;
    const Point p = onMap(player);
    playerDot_->x = static_cast<float>(p.x);
    playerDot_->y = static_cast<float>(p.y);
    if (enemyDot_ && enemy) {
        const Point e = onMap(*enemy);
        enemyDot_->x = static_cast<float>(e.x);
        enemyDot_->y = static_cast<float>(e.y);
    }
}

void Minimap::setShown(bool shown) {
    group_->isVisible = shown;
}

bool Minimap::shown() const {
    return group_->isVisible && picture_ != nullptr;
}

}  // namespace skidline::race
