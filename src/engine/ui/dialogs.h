#pragma once
// The engine's dialogs: alerts drawn above everything. They never block the frame loop: an
// alert's answer arrives later through its callback while the game keeps running behind it.
// While an alert is open it takes every touch, and the Back key only dismisses it (unless the
// alert's options say otherwise).
//
// Dialogs also owns the keyboard focus of the text fields: text input, Backspace, Enter and
// ctrl+v go to the focused field, and while a field has the focus the keys that type
// (letters, digits, space, tab, Backspace, Enter) reach no key listener of the game.
//
// One Dialogs per engine; it runs as one of the engine's services and installs the input
// router's key filter. It must outlive its text fields.

#include "engine/engine.h"

#include <functional>
#include <memory>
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

struct AlertOptions {
    // Only a button closes it: taps outside the box do nothing.
    bool modal = false;
    // The index of the button the Back key presses; without one, Back dismisses the alert.
    std::optional<int> backButton;
};

class TextField;

class Dialogs : public Service {
  public:
    explicit Dialogs(Engine& engine);
    ~Dialogs() override;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    Engine& engine() { return engine_; }

    // Alerts opened while another is showing wait their turn. The alert opens at once when
    // none is showing; `onAnswer` is called once, later (never from inside showAlert), after
    // the alert has closed. From it, new alerts may be shown: they queue behind any waiting.
    void showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                   std::function<void(AlertAnswer)> onAnswer, AlertOptions options = {});
    std::optional<AlertView> openAlert() const;
    // Alerts waiting behind the open one.
    size_t waitingAlerts() const;
    // Presses the open alert's button with this label; false when there is none.
    bool pressAlertButton(const std::string& label);
    // Closes the open alert without a button; false when none is open.
    bool dismissAlert();

    // The text field holding keyboard focus, if any (set by TextField).
    TextField* focusedField() const { return focused_; }
    // Moves the focus (nullptr takes it away): the old field gets Ended, then the new one
    // Began. The platform's text input is started and stopped to match.
    void setFocus(TextField* field);

    // Lays the open alert out again when the window's size has changed.
    void update(double now) override;

  private:
    friend class TextField;
    // A dying field loses the focus without events.
    void fieldGone(TextField* field);
    bool filterKey(const KeyEvent& event);
    bool editingKey(const KeyEvent& event);
    void answer(AlertAnswer answer);
    void openNext();

    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    TextField* focused_ = nullptr;
};

}  // namespace skidline::engine::ui
