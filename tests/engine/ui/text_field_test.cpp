// The text field through a real headless engine: focus by tap and by the game, typing through
// the engine's text input, Backspace over multi-byte characters, Enter, and keys that must not
// reach the game while the player types.

#include "engine/ui/text_field.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skidline::engine::ui {
namespace {

// A field 600 x 100 centred at (640, 200).
class TextFieldTest : public UiFixture {
  protected:
    TextFieldTest() {
        field = TextField::make(*dialogs, 640, 200, 600, 100);
        engine->stage().sceneLayer()->insert(field->view());
        listening = field->onInput([this](const TextFieldEvent& e) { events.push_back(e); });
    }

    static std::string name(TextFieldPhase phase) {
        switch (phase) {
            case TextFieldPhase::Began:
                return "began";
            case TextFieldPhase::Editing:
                return "editing";
            case TextFieldPhase::Submitted:
                return "submitted";
            case TextFieldPhase::Ended:
                return "ended";
        }
        return "?";
    }

    // Events as "phase:text", in order.
    std::vector<std::string> seen() const {
        std::vector<std::string> all;
        for (const auto& e : events) all.push_back(name(e.phase) + ":" + e.text);
        return all;
    }

    std::shared_ptr<TextField> field;
    std::vector<TextFieldEvent> events;
    Subscription listening;
};

using Seen = std::vector<std::string>;

TEST_F(TextFieldTest, ReportsItsEventsInOrder) {
    tap(640, 200);
    EXPECT_TRUE(field->focused());
    engine->deliverTextInput("ab");
    engine->deliverTextInput("c");
    pressKey("enter");
    dialogs->setFocus(nullptr);
    EXPECT_EQ(seen(), (Seen{"began:", "editing:ab", "editing:abc", "submitted:abc", "ended:abc"}));
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(TextFieldTest, BackspaceRemovesWholeCharacters) {
    dialogs->setFocus(field.get());
    // One, two, three and four bytes long.
    engine->deliverTextInput("a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80");
    events.clear();
    for (int i = 0; i < 5; ++i) pressKey("backspace");
    // The fifth finds nothing to remove and says nothing.
    EXPECT_EQ(seen(), (Seen{"editing:a\xC3\xB1\xE2\x82\xAC", "editing:a\xC3\xB1", "editing:a",
                            "editing:"}));
}

TEST_F(TextFieldTest, TypingReachesOnlyTheFocusedField) {
    engine->deliverTextInput("lost");
    EXPECT_TRUE(events.empty());

    auto other = TextField::make(*dialogs, 640, 500, 600, 100);
    engine->stage().sceneLayer()->insert(other->view());
    dialogs->setFocus(field.get());
    tap(640, 500);  // moves the focus: this field ends before the other begins
    engine->deliverTextInput("x");
    EXPECT_EQ(seen(), (Seen{"began:", "ended:"}));
    EXPECT_EQ(other->text(), "x");
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, ATapElsewhereLeavesTheFocusAlone) {
    dialogs->setFocus(field.get());
    tap(640, 600);
    EXPECT_TRUE(field->focused());
    EXPECT_EQ(seen(), (Seen{"began:"}));
}

TEST_F(TextFieldTest, TypingKeysDoNotReachTheGameWhileAFieldHasFocus) {
    std::vector<std::string> gameKeys;
    auto listener = engine->input().onKey([&](const KeyEvent& e) {
        if (e.phase == KeyPhase::Up) gameKeys.push_back(e.name);
        return false;
    });
    dialogs->setFocus(field.get());
    // "s" would take a screenshot; Back must still reach the game, which closes the entry.
    for (const char* key : {"s", "space", "backspace", "enter", "back", "up"}) pressKey(key);
    EXPECT_EQ(gameKeys, (std::vector<std::string>{"back", "up"}));

    dialogs->setFocus(nullptr);
    pressKey("s");
    EXPECT_EQ(gameKeys.back(), "s");
}

TEST_F(TextFieldTest, AHandlerMayRemoveTheFieldAsItSubmits) {
    // Like a name entry: submitting takes the focus away and removes the field.
    listening = field->onInput([this](const TextFieldEvent& e) {
        events.push_back(e);
        if (e.phase == TextFieldPhase::Submitted) {
            dialogs->setFocus(nullptr);
            field.reset();
        }
    });
    dialogs->setFocus(field.get());
    engine->deliverTextInput("Skid");
    pressKey("enter");
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(dialogs->focusedField(), nullptr);
    EXPECT_EQ(seen(), (Seen{"began:", "editing:Skid", "submitted:Skid", "ended:Skid"}));
    engine->deliverTextInput("more");
    runFrames(2);
}

TEST_F(TextFieldTest, ALongTextShowsItsEndInsideTheField) {
    dialogs->setFocus(field.get());
    std::string typed;
    for (int i = 0; i < 40; ++i) typed += "word" + std::to_string(i);
    engine->deliverTextInput(typed);
    EXPECT_EQ(field->text(), typed);

    Text* shown = nullptr;
    for (auto& child : field->view()->children())
        if (child->kind() == ObjectKind::Text) shown = static_cast<Text*>(child.get());
    ASSERT_NE(shown, nullptr);
    const std::string& visible = shown->text();
    ASSERT_FALSE(visible.empty());
    EXPECT_LT(visible.size(), typed.size());
    EXPECT_EQ(typed.substr(typed.size() - visible.size()), visible);
    EXPECT_LE(shown->width(), 600);
}

TEST_F(TextFieldTest, SetTextAndPlaceholderSendNoEvents) {
    field->setPlaceholder("your name");
    EXPECT_NE(findText(*field->view(), "your name"), nullptr);
    field->setText("Ann\nBee");
    EXPECT_EQ(field->text(), "AnnBee");  // one line
    EXPECT_EQ(findText(*field->view(), "your name"), nullptr);
    EXPECT_TRUE(events.empty());
}

// A headless platform that remembers what the fields asked of the keyboard.
class KeyboardPlatform : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    void startTextInput() override { running = true; }
    void stopTextInput() override { running = false; }
    std::string clipboardText() override { return "Drift\nKing"; }
    bool running = false;
};

class KeyboardTest : public ::testing::Test {
  protected:
    KeyboardTest() {
        log.setEcho(false);
        auto made = std::make_unique<KeyboardPlatform>(log);
        keyboard = made.get();
        engine = std::make_unique<Engine>(log, std::move(made), SKIDLINE_TEST_ASSETS);
        dialogs = std::make_unique<Dialogs>(*engine);
        first = TextField::make(*dialogs, 640, 200, 600, 100);
        second = TextField::make(*dialogs, 640, 500, 600, 100);
    }

    void key(const std::string& name, KeyPhase phase) { engine->input().key({name, phase}); }

    Log log;
    KeyboardPlatform* keyboard = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Dialogs> dialogs;
    std::shared_ptr<TextField> first, second;
};

TEST_F(KeyboardTest, TextInputRunsExactlyWhileAFieldHasFocus) {
    EXPECT_FALSE(keyboard->running);
    dialogs->setFocus(first.get());
    EXPECT_TRUE(keyboard->running);
    dialogs->setFocus(second.get());
    EXPECT_TRUE(keyboard->running);
    dialogs->setFocus(nullptr);
    EXPECT_FALSE(keyboard->running);

    // A focused field that goes away takes the keyboard with it.
    dialogs->setFocus(second.get());
    second.reset();
    EXPECT_FALSE(keyboard->running);
    EXPECT_EQ(dialogs->focusedField(), nullptr);
}

TEST_F(KeyboardTest, CtrlVPastesTheClipboardAsOneLine) {
    dialogs->setFocus(first.get());
    key("v", KeyPhase::Down);  // without ctrl it is only a key; the letter comes as text input
    key("v", KeyPhase::Up);
    EXPECT_EQ(first->text(), "");
    key("ctrl", KeyPhase::Down);
    key("v", KeyPhase::Down);
    key("v", KeyPhase::Up);
    key("ctrl", KeyPhase::Up);
    EXPECT_EQ(first->text(), "DriftKing");
}

}  // namespace
}  // namespace skidline::engine::ui
