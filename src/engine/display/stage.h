#pragma once
// The stage: the root of the display tree and the content metrics. The logical screen is
// 1280 x 720 content units, letterboxed uniformly into the window. The visible screen may
// extend past the content area, giving a negative screen origin on that axis.
//
// The root holds, bottom to top: the scenes' layer, then whatever the game inserts into the
// root, then the overlay layer the engine's dialogs live in (kept on top).

#include "engine/display/color.h"
#include "engine/display/display_object.h"

namespace skidline::engine {

struct ContentMetrics {
    float contentWidth = 1280, contentHeight = 720;
    // Visible screen in content units.
    float screenOriginX = 0, screenOriginY = 0;
    float actualContentWidth = 1280, actualContentHeight = 720;
    // Window pixels per content unit, and the window's size in pixels.
    float scale = 1;
    int pixelWidth = 1280, pixelHeight = 720;

    // Computes the letterbox for a window of the given pixel size.
    static ContentMetrics forWindow(int pixelWidth, int pixelHeight, float contentWidth = 1280,
                                    float contentHeight = 720);
    void contentToPixel(float cx, float cy, float& px, float& py) const;
    void pixelToContent(float px, float py, float& cx, float& cy) const;
};

class Stage {
  public:
    Stage();

    Group& root() { return *root_; }
    const GroupPtr& rootPtr() const { return root_; }
    const GroupPtr& sceneLayer() const { return sceneLayer_; }
    const GroupPtr& overlayLayer() const { return overlayLayer_; }
    // Inserts into the root below the overlay layer (the root keeps that layer on top).
    void insert(const ObjectPtr& object);

    const ContentMetrics& metrics() const { return metrics_; }
    void setWindowSize(int pixelWidth, int pixelHeight);

    Color background{0, 0, 0, 1};

    // Topmost-first list of objects under a content point that pass the hit rule. A group
    // comes right after its children; the stage's own root and layers are never listed.
    std::vector<DisplayObject*> objectsAt(float cx, float cy) const;

  private:
    GroupPtr root_, sceneLayer_, overlayLayer_;
    ContentMetrics metrics_;
};

}  // namespace skidline::engine
