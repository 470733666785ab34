/*
 * Shows alerts one at a time in the order they were asked for, and decides who gets the keys. An
 * alert waits in a queue, is opened with a box in the overlay layer, and on its answer is closed
 * before its callback runs and the next one opens. Once a frame the box is checked against the
 * screen and rebuilt if that changed. Typing goes to the focused field, except while an alert is
 * open.
 */
#include "engine/ui/dialogs.h"

#include "engine/ui/alert_box.h"
#include "engine/ui/text_field.h"

#include <algorithm>
#include <deque>

namespace skidline::engine::ui {

namespace {

struct Pending {
    AlertView view;
    std::function<void(AlertAnswer)> onAnswer;
    // modal is read whenever a box is built, backButton when Back is released.
    AlertOptions options;
};

// The comparison is exact, so the smallest change of origin or size makes update() rebuild the
// box.
bool sameScreen(const ContentMetrics& a, const ContentMetrics& b) {
    return a.screenOriginX == b.screenOriginX && a.screenOriginY == b.screenOriginY &&
           a.actualContentWidth == b.actualContentWidth &&
           a.actualContentHeight == b.actualContentHeight;
}

// Keys that type into a field rather than command the game.
bool typingKey(const std::string& name) {
    // One-character names include "v", which editingKey() needs to see for pasting.
    return name.size() == 1 || name == "space" || name == "tab" || name == "backspace" ||
           name == "enter";
}

}  // namespace

struct Dialogs::Impl {
    std::deque<Pending> waiting;
    // Set and cleared together with box: this is the alert's data, box its drawing.
    std::optional<Pending> open;
    std::unique_ptr<AlertBox> box;
    Subscription updates;  // from the engine, once a frame
    Subscription textInput;
    bool backSwallowed = false;  // the Back press whose release must not reach the game
    int answering = 0;           // answer callbacks running now
};

Dialogs::Dialogs(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->updates = engine_.addService(*this);
    engine_.input().setKeyFilter([this](const KeyEvent& e) { return filterKey(e); });
    impl_->textInput = engine_.onTextInput([this](const std::string& typed) {
        if (focused_ && !impl_->open) focused_->type(typed);
    });
}

Dialogs::~Dialogs() {
    impl_->updates.reset();
    // The filter holds this, so it has to go before the object does.
    engine_.input().setKeyFilter(nullptr);
    if (focused_) engine_.platform().stopTextInput();
}

void Dialogs::showAlert(std::string title, std::string message, std::vector<std::string> buttons,
                        std::function<void(AlertAnswer)> onAnswer, AlertOptions options) {
    impl_->waiting.push_back(
        {{std::move(title), std::move(message), std::move(buttons)}, std::move(onAnswer), options});
    // Does nothing while another alert is open; the new one then waits its turn.
    if (impl_->answering == 0) openNext();
}

std::optional<AlertView> Dialogs::openAlert() const {
    if (!impl_->open) return std::nullopt;
    return impl_->open->view;
}

size_t Dialogs::waitingAlerts() const {
    return impl_->waiting.size();
}

bool Dialogs::pressAlertButton(const std::string& label) {
    if (!impl_->open) return false;
    const auto& buttons = impl_->open->view.buttons;
    // Finds the first match, so of two buttons with the same label only the earlier can be pressed
    // this way.
    auto found = std::find(buttons.begin(), buttons.end(), label);
    if (found == buttons.end()) return false;
    answer(static_cast<int>(found - buttons.begin()));
    return true;
}

bool Dialogs::dismissAlert() {
    if (!impl_->open) return false;
    answer(std::nullopt);
    return true;
}

void Dialogs::answer(AlertAnswer answer) {
    if (!impl_->open) return;
    // The callback is moved out first because the reset destroys the entry holding it. With open
    // already empty when it runs, a second answer() from inside it returns at once. Resetting the
    // box may destroy the one whose tap led here, which AlertBox::answer() allows for by calling a
    // copy.
    auto onAnswer = std::move(impl_->open->onAnswer);
    impl_->open.reset();
    impl_->box.reset();
    // Alerts shown from the callback queue up; the next one opens once it has returned.
    ++impl_->answering;
    if (onAnswer) onAnswer(answer);
    --impl_->answering;
    if (impl_->answering == 0) openNext();
}

void Dialogs::openNext() {
    if (impl_->open || impl_->waiting.empty()) return;
    impl_->open = std::move(impl_->waiting.front());
    impl_->waiting.pop_front();
    // Taps on the box end in answer(), the same path that pressAlertButton(), dismissAlert() and
    // the Back key take.
    impl_->box = std::make_unique<AlertBox>(engine_, impl_->open->view, impl_->open->options.modal,
                                            [this](AlertAnswer a) { answer(a); });
    engine_.stage().overlayLayer()->insert(impl_->box->view());
}

void Dialogs::update(double) {
    // A box exists only while open is set, so open can be used below without a test.
    if (!impl_->box || sameScreen(impl_->box->laidOutFor(), engine_.stage().metrics())) return;
    // The box must cover the new screen: lay it out afresh where the old one stood.
    const auto& overlay = engine_.stage().overlayLayer();
    const auto& layers = overlay->children();
    // The position is taken before the old box is replaced, since its destructor removes its view
    // from the overlay. A view at index 2 is followed by a new one at index 2, so whatever lay
    // above it stays above.
    auto at = std::find(layers.begin(), layers.end(), impl_->box->view()) - layers.begin();
    impl_->box = std::make_unique<AlertBox>(engine_, impl_->open->view, impl_->open->options.modal,
                                            [this](AlertAnswer a) { answer(a); });
    overlay->insert(static_cast<size_t>(at), impl_->box->view());
}

bool Dialogs::filterKey(const KeyEvent& event) {
    if (event.name == "back") {
        if (event.phase == KeyPhase::Down) {
            // Remembered for the release: if a tap answers the alert while Back is held, the
            // release is still swallowed, though there is nothing left to answer.
            impl_->backSwallowed = impl_->open.has_value();
            return impl_->backSwallowed;
        }
        // Worked out before answer(), which closes this alert and may open the next.
        bool swallow = impl_->open || impl_->backSwallowed;
        impl_->backSwallowed = false;
        if (impl_->open) answer(impl_->open->options.backButton);
        return swallow;
    }
    if (focused_ && typingKey(event.name)) return editingKey(event);
    return false;
}

bool Dialogs::editingKey(const KeyEvent& event) {
    // Releases, and all typing keys while an alert is open, are taken without effect so that the
    // game does not see them.
    if (event.phase != KeyPhase::Down || impl_->open) return true;
    TextField* field = focused_;
    if (event.name == "backspace")
        field->backspace();
    else if (event.name == "enter")
        field->submit();
    else if (event.name == "v" && engine_.input().isDown("ctrl"))
        field->paste();
    // Other typing keys are swallowed too; their characters reach the field through the
    // onTextInput handler.
    return true;
}

void Dialogs::setFocus(TextField* field) {
    if (field == focused_) return;
    TextField* old = focused_;
    // Changed before either field is told, so a handler that moves the focus again starts from the
    // new state.
    focused_ = field;
    // Text input starts only when no field had the focus and stops only when none gets it; a move
    // between two fields leaves it running.
    if (field && !old) engine_.platform().startTextInput();
    if (!field) engine_.platform().stopTextInput();
    if (old) old->lostFocus();
    // The old field's Ended handler may have moved the focus again.
    if (field && focused_ == field) field->gainedFocus();
}

void Dialogs::fieldGone(TextField* field) {
    // The pointer is only compared, never followed, and unlike setFocus() this does not call
    // lostFocus().
    if (focused_ != field) return;
    focused_ = nullptr;
    engine_.platform().stopTextInput();
}

}  // namespace skidline::engine::ui
