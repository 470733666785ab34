#pragma once
// The look shared by the kit's full-screen overlays (the leaderboard and the achievements
// list): one font, one start size for fitting texts, two text colours, two background colours
// and two line colours, and the one button look all their buttons share.
//
// Setters take effect for elements made afterwards; what is on screen keeps its colours.

#include "engine/display/color.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/table_view.h"
#include "kit/values.h"

#include <functional>
#include <memory>
#include <string>

namespace skidline::kit {

struct OverlayStyle {
    std::string font = "cartoon";
    float textSize = 30;
    engine::Color textColor{1, 1, 1, 1};
    engine::Color textColor2{1, 1, 1, 1};
    engine::Color bgColor{0.2f, 0.2f, 0.2f, 1};
    engine::Color bgColor2{0.5f, 0.5f, 0.5f, 1};
    engine::Color lineColor{1, 1, 1, 1};
    engine::Color lineColor2{1, 1, 1, 1};
};

// The setters both overlays offer, each colour channel a fraction from 0 to 1.
class StyledOverlay {
  public:
    explicit StyledOverlay(OverlayStyle start) : style_(std::move(start)) {}

    void setFont(std::string name) { style_.font = std::move(name); }
    void setTextSize(float size) { style_.textSize = size; }
    void setTextColor(float r, float g, float b) { style_.textColor = {r, g, b, 1}; }
    void setTextColor2(float r, float g, float b) { style_.textColor2 = {r, g, b, 1}; }
    void setBgColor(float r, float g, float b) { style_.bgColor = {r, g, b, 1}; }
    void setBgColor2(float r, float g, float b) { style_.bgColor2 = {r, g, b, 1}; }
    void setLineColor(float r, float g, float b) { style_.lineColor = {r, g, b, 1}; }
    void setLineColor2(float r, float g, float b) { style_.lineColor2 = {r, g, b, 1}; }

    const OverlayStyle& style() const { return style_; }

  protected:
    OverlayStyle style_;
};

struct OverlayButtonDef {
    std::string label;
    float left = 0, top = 0, width = 0;  // content units
    // The label is sized as `fitLabel` fits into `widthPercent` of the screen width (the
    // scroll button fits its longest label, whatever it shows).
    std::string fitLabel;
    float widthPercent = 25;
    std::function<void()> onRelease;
};

// A button in the overlays' look: 90 tall, corner radius 10, a 5 wide outline in bgColor2;
// bgColor2 fill with a textColor2 label, bgColor fill with a textColor label while pressed.
// Acts on release. The caller puts view() where it belongs.
std::shared_ptr<engine::ui::Button> makeOverlayButton(engine::Engine& engine, const Values& values,
                                                      const OverlayStyle& style,
                                                      OverlayButtonDef def);

// A text of one or more lines (split at its line breaks) in `font` at `size`, the lines one
// under another and starting at one left edge, as a group whose box is the block of lines
// with its top-left corner at the group's origin. Place it with placeText.
engine::GroupPtr makeTextBlock(engine::Engine& engine, const std::string& text,
                               const std::string& font, float size, engine::Color color);
// Moves a text block so that the point at (anchorX, anchorY) of its box (0..1 each) lands
// on (x, y).
void placeText(engine::Group& block, float x, float y, float anchorX, float anchorY);

// A rectangle over the whole visible screen in `color`.
std::shared_ptr<engine::Rect> makeScreenCover(const Values& values, engine::Color color);

// The overlays' scrolling list: the whole visible width, from the top down to the row of
// buttons along the bottom (100 units), with no background or lines of its own; rows are
// drawn by `renderRow` when the list shows them.
engine::ui::TableViewDef overlayListDef(
    const Values& values, std::function<void(int, engine::Group&, float, float)> renderRow);

}  // namespace skidline::kit
