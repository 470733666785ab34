/*
 * Fits the fixed content area into the window and finds which display objects lie under a point.
 * An accepted size change rebuilds the metrics as a whole, so scale, visible size and origin stay
 * in agreement. Hit testing walks the tree from the root in content units and does not consult the
 * metrics, so a window position must go through pixelToContent first.
 */
#include "engine/display/stage.h"

#include <algorithm>

namespace skidline::engine {

ContentMetrics ContentMetrics::forWindow(int pixelWidth, int pixelHeight, float contentWidth,
                                         float contentHeight) {
    ContentMetrics m;
    m.contentWidth = contentWidth;
    m.contentHeight = contentHeight;
    m.actualContentWidth = contentWidth;
    m.actualContentHeight = contentHeight;
    // A minimised window reports no pixels; keep a usable 1:1 letterbox rather than divide by 0.
    if (pixelWidth <= 0 || pixelHeight <= 0 || contentWidth <= 0 || contentHeight <= 0) {
        m.pixelWidth = static_cast<int>(contentWidth);
        m.pixelHeight = static_cast<int>(contentHeight);
        return m;
    }
    m.pixelWidth = pixelWidth;
    m.pixelHeight = pixelHeight;
    // The smaller ratio wins so that the whole content area fits, and the other axis shows extra
    // room. A 1920 x 1200 window gives min(1.5, 1.67) = 1.5, so 1280 x 800 units are visible and
    // screenOriginY is (720 - 800) / 2 = -40.
    m.scale = std::min(pixelWidth / contentWidth, pixelHeight / contentHeight);
    m.actualContentWidth = pixelWidth / m.scale;
    m.actualContentHeight = pixelHeight / m.scale;
    m.screenOriginX = (contentWidth - m.actualContentWidth) / 2;
    m.screenOriginY = (contentHeight - m.actualContentHeight) / 2;
    return m;
}

void ContentMetrics::contentToPixel(float cx, float cy, float& px, float& py) const {
    // With that origin of -40 and scale 1.5, content y 0 lands on pixel row (0 + 40) * 1.5 = 60.
    px = (cx - screenOriginX) * scale;
    py = (cy - screenOriginY) * scale;
}

void ContentMetrics::pixelToContent(float px, float py, float& cx, float& cy) const {
    cx = px / scale + screenOriginX;
    cy = py / scale + screenOriginY;
}

Stage::Stage()
    : root_(Group::make()),
      sceneLayer_(Group::make()),
      overlayLayer_(Group::make()),
      metrics_(ContentMetrics::forWindow(1280, 720)) {
    root_->name = "stage";
    sceneLayer_->name = "scenes";
    overlayLayer_->name = "overlay";
    root_->insert(sceneLayer_);
    root_->insert(overlayLayer_);
    root_->keepOnTop(overlayLayer_);
}

void Stage::insert(const ObjectPtr& object) {
    root_->insert(object);
}

void Stage::setWindowSize(int pixelWidth, int pixelHeight) {
    // A minimised window keeps its last metrics; forWindow would put the scale back to 1.
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    metrics_ = ContentMetrics::forWindow(pixelWidth, pixelHeight, metrics_.contentWidth,
                                         metrics_.contentHeight);
}

namespace {

// Walks one subtree top to bottom: children topmost-first, then the group itself (a group
// lies under everything it holds).
void collectHits(const DisplayObject& object, const Affine& parentToContent, float cx, float cy,
                 std::vector<DisplayObject*>& hits, const Stage& stage) {
    // Returning here drops the whole subtree, so a hidden group takes its children out of the hits
    // too.
    if (object.removed() || !object.isVisible || object.alpha <= 0) return;
    Affine toContent = parentToContent * object.localTransform();
    if (object.kind() == ObjectKind::Group) {
        const auto& children = static_cast<const Group&>(object).children();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            collectHits(**child, toContent, cx, cy, hits, stage);
    }
    // The layers are left out only as hits themselves; their children were already visited above.
    bool layer = &object == stage.rootPtr().get() || &object == stage.sceneLayer().get() ||
                 &object == stage.overlayLayer().get();
    if (!layer && object.boxContains(toContent, cx, cy))
        hits.push_back(const_cast<DisplayObject*>(&object));
}

}  // namespace

std::vector<DisplayObject*> Stage::objectsAt(float cx, float cy) const {
    std::vector<DisplayObject*> hits;
    collectHits(*root_, Affine{}, cx, cy, hits, *this);
    return hits;
}

}  // namespace skidline::engine
