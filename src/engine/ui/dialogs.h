#pragma once
// The engine's dialogs: alerts drawn above everything. They never block the frame loop: an
// alert's answer arrives later through its callback while the game keeps running behind it.
// While an alert is open it takes every touch, and the Back key only dismisses it.

#include "engine/engine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skidline::engine::ui {

// The pressed button's index (0-based), or nullopt when the alert was dismissed another way
// (a tap outside its box, the Back key, or dismissAlert()).
using AlertAnswer = std::optional<int>;

struct AlertView {
    std::string title, message;
    std::vector<std::string> buttons;
};

class TextField;

class Dialogs : public Service {
  public:
    explicit Dialogs(Engine& engine);
    ~Dialogs() override;

    // Alerts opened while another is showing wait their turn.
    void showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                   std::function<void(AlertAnswer)> onAnswer);
    std::optional<AlertView> openAlert() const;
    // Presses the open alert's button with this label; false when there is none.
    bool pressAlertButton(const std::string& label);
    // Closes the open alert without a button; false when none is open.
    bool dismissAlert();

    // The text field holding keyboard focus, if any (set by TextField).
    TextField* focusedField() const { return focused_; }
    void setFocus(TextField* field);

    void update(double now) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TextField* focused_ = nullptr;
};

}  // namespace skidline::engine::ui
