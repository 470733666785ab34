#pragma once
// A single-line text field. The game places its view in one of its own groups. Typing goes to
// the field holding the keyboard focus (Dialogs::setFocus): text input from the platform,
// Backspace (removes the last character, whole UTF-8 characters), Enter (submits) and paste
// (ctrl+v, or paste()). A tap on the field gives it the focus; a tap elsewhere leaves the
// focus alone, taking it away is the game's call.
//
// Input events, in the order they happen: Began when the field gains focus, Editing after
// every change made by typing (with the new text), Submitted on Enter, Ended when it loses
// focus. Setting the text from code sends none. Handlers may destroy the field.
//
// A focused field shows a blinking caret after its text. Text wider than the field shows its
// end, the part being typed.

#include "engine/engine.h"
#include "engine/ui/text_layout.h"

#include <functional>
#include <memory>
#include <string>

namespace skidline::engine::ui {

class Dialogs;

enum class TextFieldPhase { Began, Editing, Submitted, Ended };

struct TextFieldEvent {
    TextFieldPhase phase = TextFieldPhase::Began;
    std::string text;  // the field's text when the event happened
};

// How a text field looks. Sizes are content units, colours 0..1 fractions.
struct TextFieldStyle {
    std::string font = "cartoon";
    int fontSize = 0;    // 0: 40 % of the field's height
    float padding = 16;  // between the box's left and right edges and the text
    float cornerRadius = 8;
    float strokeWidth = 4;
    Color fill{1, 1, 1, 1};
    Color stroke{0.55f, 0.55f, 0.6f, 1};
    Color strokeFocused{0.2f, 0.45f, 0.95f, 1};
    Color text{0.1f, 0.1f, 0.12f, 1};
    Color placeholder{0.6f, 0.6f, 0.64f, 1};
};

class TextField : public std::enable_shared_from_this<TextField> {
  public:
    // A field `width` x `height` centred at (x, y) of the group its view is put in. The
    // Dialogs must outlive it.
    static std::shared_ptr<TextField> make(Dialogs& dialogs, float x, float y, float width,
                                           float height, TextFieldStyle style = {});
    ~TextField();

    const GroupPtr& view() const { return view_; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);

    Subscription onInput(std::function<void(const TextFieldEvent&)> handler);

    bool focused() const;
    // Editing as the keyboard does it (what the focused field receives).
    void type(const std::string& typed);
    void backspace();
    void submit();
    void paste();

    // Use make().
    TextField(Dialogs& dialogs, float width, float height, TextFieldStyle style);

  private:
    friend class Dialogs;
    void build(float x, float y);
    void gainedFocus();
    void lostFocus();
    void edited();
    void emit(TextFieldPhase phase);
    void refresh();
    void blink(double now);

    Dialogs& dialogs_;
    Engine& engine_;
    TextFieldStyle style_;
    float width_, height_;
    TextLayout layout_;
    std::string text_, placeholder_;
    GroupPtr view_;
    std::shared_ptr<Rect> box_, caret_;
    std::shared_ptr<Text> shown_;
    Subscription tap_, touch_, blinking_;
    double blinkStart_ = 0;  // the caret restarts its blink at every change
    HandlerList<std::function<void(const TextFieldEvent&)>> handlers_;
};

}  // namespace skidline::engine::ui
