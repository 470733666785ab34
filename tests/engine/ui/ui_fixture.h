#pragma once
// A headless engine with the dialogs running, and ways to find what is on screen and touch it
// the way a player would.

#include "engine/headless_fixture.h"
#include "engine/ui/dialogs.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skidline::engine::ui {

class UiFixture : public HeadlessFixture {
  protected:
    UiFixture() : dialogs(std::make_unique<Dialogs>(*engine)) {}

    // The shown Text with exactly this text under `group`, topmost first; nullptr if none.
    static Text* findText(const Group& group, const std::string& text) {
        const auto& children = group.children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if ((*child)->kind() == ObjectKind::Text) {
                auto* shown = static_cast<Text*>(child->get());
                if (shown->text() == text) return shown;
            } else if ((*child)->kind() == ObjectKind::Group) {
                if (Text* found = findText(static_cast<const Group&>(**child), text)) return found;
            }
        }
        return nullptr;
    }

    static std::pair<float, float> centreOf(const DisplayObject& object) {
        float x = 0, y = 0;
        object.contentPosition(x, y);
        return {x, y};
    }

    // Taps the centre of the text shown on screen; false when no such text is shown.
    bool tapText(const std::string& text) {
        Text* shown = findText(engine->stage().root(), text);
        if (!shown) return false;
        auto [x, y] = centreOf(*shown);
        tap(x, y);
        return true;
    }

    // One finger down at the first point, moved through the others, lifted at the last, one
    // frame between steps.
    void drag(const std::vector<std::pair<float, float>>& path) {
        touch(TouchPhase::Began, 1, path.front().first, path.front().second);
        runFrames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            touch(TouchPhase::Moved, 1, path[i].first, path[i].second);
            runFrames(1);
        }
        touch(TouchPhase::Ended, 1, path.back().first, path.back().second);
        runFrames(1);
    }

    // A game object in the current scene layer that counts what reaches it.
    struct Spy {
        std::shared_ptr<Rect> rect;
        int touches = 0, taps = 0;
        Subscription touchSub, tapSub;
    };
    std::unique_ptr<Spy> spyAt(float x, float y, float width, float height) {
        auto spy = std::make_unique<Spy>();
        spy->rect = Rect::make(width, height);
        spy->rect->x = x;
        spy->rect->y = y;
        engine->stage().sceneLayer()->insert(spy->rect);
        Spy* raw = spy.get();
        spy->touchSub = spy->rect->onTouch([raw](const TouchEvent&) {
            ++raw->touches;
            return true;
        });
        spy->tapSub = spy->rect->onTap([raw](const TapEvent&) {
            ++raw->taps;
            return true;
        });
        return spy;
    }

    std::unique_ptr<Dialogs> dialogs;
};

}  // namespace skidline::engine::ui
