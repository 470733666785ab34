#pragma once
// A push button: a rounded rectangle with a one-line label. It acts when a touch that went
// down on it is lifted over it; lifting anywhere else does nothing, and sliding off shows it
// normal again (sliding back shows it pressed).

#include "engine/engine.h"
#include "engine/ui/press.h"
#include "engine/ui/text_layout.h"

#include <functional>
#include <memory>
#include <string>

namespace skidline::engine::ui {

// How a button looks. Sizes are content units, colours 0..1 fractions. The defaults are the
// game's yellow button with a dark label that turns white while pressed.
struct ButtonStyle {
    float width = 240;
    float height = 90;
    float cornerRadius = 10;
    float strokeWidth = 0;  // the outline's width; 0 draws none

    // Normal, and while the finger is down on the button.
    Color fill{0.98f, 0.82f, 0.25f, 1};
    Color fillPressed{0.85f, 0.62f, 0.1f, 1};
    Color stroke{1, 1, 1, 1};
    Color strokePressed{1, 1, 1, 1};
    Color label{0.12f, 0.12f, 0.16f, 1};
    Color labelPressed{1, 1, 1, 1};

    std::string font = "cartoon";
    int fontSize = 36;  // the label's size
};

class Button : public std::enable_shared_from_this<Button> {
  public:
    // Makes a button centred on its view's origin; the caller puts view() into a group and
    // places it. `onRelease` may remove or destroy the button.
    static std::shared_ptr<Button> make(Engine& engine, std::string label, ButtonStyle style,
                                        std::function<void()> onRelease);
    ~Button();

    // The button's group: (x, y) is its centre.
    const GroupPtr& view() const { return view_; }
    // Places the view so the button's top-left corner is at (left, top).
    void setLeftTop(float left, float top);

    const std::string& label() const { return labelText_->text(); }
    void setLabel(std::string label);
    bool pressed() const { return pressed_; }
    const ButtonStyle& style() const { return style_; }

    // For the harness and tests: acts as a release over the button would.
    void release();

    // Use make().
    Button(Engine& engine, ButtonStyle style, std::function<void()> onRelease);

  private:
    void build(std::string label);
    void showPressed(bool pressed);

    Engine& engine_;
    ButtonStyle style_;
    std::function<void()> onRelease_;
    TextLayout layout_;
    GroupPtr view_;
    std::shared_ptr<Rect> body_;
    std::shared_ptr<Text> labelText_;
    std::unique_ptr<Press> press_;
    bool pressed_ = false;
};

}  // namespace skidline::engine::ui
