#pragma once
// How one open alert is drawn and touched, in the stage's overlay layer: a dim backdrop over
// the whole visible screen that takes every touch (a tap on it is a dismissal), and above it
// a rounded box with the title, the message wrapped to the box's width and the buttons, side
// by side when their labels fit, else stacked. A message too long for the screen is cut
// short with "...".

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/dialogs.h"

#include <functional>
#include <memory>
#include <vector>

namespace skidline::engine::ui {

class AlertBox {
  public:
    // `onAnswer` hears the pressed button's index, or nullopt for a tap outside the box (never
    // when `modal`: the backdrop then only takes the taps). It may destroy the AlertBox.
    AlertBox(Engine& engine, const AlertView& alert, bool modal,
             std::function<void(AlertAnswer)> onAnswer);
    ~AlertBox();
    AlertBox(const AlertBox&) = delete;
    AlertBox& operator=(const AlertBox&) = delete;

    const GroupPtr& view() const { return view_; }
    // The screen it was laid out for; a different one needs a new box.
    const ContentMetrics& laidOutFor() const { return metrics_; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

  private:
    void answer(AlertAnswer answer);
    float addLines(const std::vector<std::string>& lines, const TextLayout& layout, Color color,
                   float centerX, float top);
    void addButtons(const AlertView& alert, float centerX, float top, float innerWidth,
                    bool stacked);

    Engine& engine_;
    ContentMetrics metrics_;
    std::function<void(AlertAnswer)> onAnswer_;
    GroupPtr view_;
    std::vector<std::shared_ptr<Button>> buttons_;
    Subscriptions handlers_;
    bool touchBeganOutside_ = false;  // since it opened
};

}  // namespace skidline::engine::ui
