/*
 * Registers and runs a demo scene of moving shapes, pictures and buttons. Creating the scene only
 * places its objects; once it has been shown, the tweens start and the tap and key handlers are
 * attached, and both are stopped as it begins to hide. The endless motion comes from tweens whose
 * completion callbacks start the next one. Those callbacks hold a plain pointer to the scene, so
 * the cancelling on hide must keep covering every object that moves.
 */
#include "engine/harness/showcase_scene.h"

#include "engine/ui/button.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace skidline::engine::harness {

namespace {

constexpr float kCentreX = 640;
constexpr float kEntrySpacing = 280;  // the app's buttons, to the right of the alert button

// Pictures shown when the art has them; the showcase runs without any.
constexpr std::array<const char*, 3> kPictures = {"Images/car10.png", "Images/icon.png",
                                                  "Images/car5.png"};

class ShowcaseScene : public Scene {
  public:
    ShowcaseScene(Engine& engine, ui::Dialogs& dialogs, Random& random,
                  std::filesystem::path dataFolder, std::vector<ShowcaseEntry> entries)
        : engine_(engine),
          dialogs_(dialogs),
          random_(random),
          dataFolder_(std::move(dataFolder)),
          entries_(std::move(entries)) {}

    void create() override {
        engine_.stage().background = {0.08f, 0.1f, 0.2f, 1};
        addText("Skidline engine showcase", 56, 80);
        addText("tap a shape to make it pulse", 28, 140);

        const std::array<Color, 3> colours = {Color{0.95f, 0.35f, 0.3f, 1},
                                              Color{0.3f, 0.8f, 0.45f, 1},
                                              Color{0.35f, 0.55f, 0.95f, 1}};
        for (int i = 0; i < 3; ++i) {
            auto shape = addShape("bouncer " + std::to_string(i + 1), 120, 80, colours[i]);
            shape->x = 200;
            // Rows at y 260, 360 and 460, with the spinner below them at 620.
            shape->y = 260 + 100.f * i;
            bouncers_.push_back(shape);
        }
        spinner_ = addShape("spinner", 100, 100, {0.98f, 0.82f, 0.25f, 1});
        spinner_->x = 200;
        spinner_->y = 620;

        for (const char* file : kPictures) {
            // Looked for on disk first, so a picture the art lacks is never asked of the
            // resources.
            if (!std::filesystem::exists(engine_.resources().assetRoot() / file)) continue;
            auto texture = engine_.resources().image(file);
            if (!texture || texture->width() <= 0) continue;
            // Fits the longer side to 110 and keeps the proportions: a 220 by 110 texture gets
            // scale 0.5 and shows as 110 by 55.
            float scale = 110.f / static_cast<float>(std::max(texture->width(), texture->height()));
            auto picture =
                Image::make(texture, texture->width() * scale, texture->height() * scale);
            picture->name = file;
            // Counts the pictures placed so far, not the files tried, so a missing one leaves no
            // gap: 320, then 520, then 720.
            picture->x = 320 + 200.f * static_cast<float>(gliders_.size());
            picture->y = 540;
            view()->insert(picture);
            gliders_.push_back(picture);
        }

        ui::ButtonStyle style;
        alertButton_ = ui::Button::make(engine_, "alert", style, [this] { openAlert(); });
        alertButton_->view()->x = kCentreX;
        alertButton_->view()->y = 650;
        view()->insert(alertButton_->view());
        for (size_t i = 0; i < entries_.size(); ++i) {
            auto button = ui::Button::make(engine_, entries_[i].label, style, entries_[i].action);
            // The i + 1 leaves the centre to the alert button: entries stand at 920, 1200 and so
            // on.
            button->view()->x = kCentreX + kEntrySpacing * static_cast<float>(i + 1);
            button->view()->y = 650;
            view()->insert(button->view());
            // The scene's view is given only the button's own view, so the button object is kept
            // here until destroy().
            entryButtons_.push_back(button);
        }
    }

    void show(Phase phase) override {
        if (phase != Phase::Did) return;
        // Each shape takes 600 ms longer per crossing than the one before (1500, 2100, 2700), so
        // they drift out of step.
        for (size_t i = 0; i < bouncers_.size(); ++i)
            bounce(bouncers_[i], 1080, 1500 + 600.0 * static_cast<double>(i));
        for (size_t i = 0; i < gliders_.size(); ++i) bounce(gliders_[i], 960, 2500);
        spin();
        for (const auto& shape : bouncers_) onTapPulse(shape);
        onTapPulse(spinner_);
        handlers_ += engine_.input().onKey([this](const KeyEvent& key) { return onKey(key); });
    }

    // Undoes what show() started, before the scene goes. Cancelling is by object, so it is meant
    // to take in a pulse under way as well as the bounce or spin. An object given a tween
    // elsewhere in this class needs a line here too.
    void hide(Phase phase) override {
        if (phase != Phase::Will) return;
        handlers_.clear();
        for (const auto& shape : bouncers_) engine_.animator().cancelAll(shape.get());
        for (const auto& picture : gliders_) engine_.animator().cancelAll(picture.get());
        engine_.animator().cancelAll(spinner_.get());
    }

    // Drops the buttons and empties the view; the shapes and pictures stay referenced by the
    // scene's fields until the scene itself goes.
    void destroy() override {
        alertButton_.reset();
        entryButtons_.clear();
        view()->clear();
    }

  private:
    void addText(const std::string& words, int size, float y) {
        auto font = engine_.resources().font("cartoon", size);
        // Without the font the line of text is left out and the scene carries on.
        if (!font) return;
        auto text = Text::make(font, words);
        text->x = kCentreX;
        text->y = y;
        view()->insert(text);
    }

    // Adds the shape to the view at its default place; the caller sets x and y. The name shows up
    // in the log line of a pulse.
    std::shared_ptr<Rect> addShape(std::string name, float w, float h, Color fill) {
        auto shape = Rect::make(w, h, 16);
        shape->name = std::move(name);
        shape->fill = fill;
        shape->stroke = {1, 1, 1, 0.8f};
        shape->strokeWidth = 3;
        view()->insert(shape);
        return shape;
    }

    // Back and forth between where the object is and `toX`, for as long as the scene shows.
    void bounce(const ObjectPtr& object, float toX, double ms) {
        TweenParams params;
        params.time = ms;
        params.x = toX;
        // Read before the tween moves the object, since it is the target of the way back: 200 to
        // 1080, then 1080 to 200, each leg swapping the ends.
        const float fromX = object->x;
        // Held weakly so that a waiting callback doesn't keep the object alive; if it has gone,
        // the chain ends there.
        std::weak_ptr<DisplayObject> weak = object;
        params.onComplete = [this, weak, fromX, ms] {
            if (auto again = weak.lock()) bounce(again, fromX, ms);
        };
        engine_.animator().to(object, std::move(params));
    }

    void spin() {
        // Each turn must start from 0 again: left at 360, the next tween would go from 360 to 360
        // and the shape would stand still.
        spinner_->rotation = 0;
        TweenParams params;
        params.time = 3000;
        params.rotation = 360;
        params.onComplete = [this] { spin(); };
        engine_.animator().to(spinner_, std::move(params));
    }

    void onTapPulse(const std::shared_ptr<Rect>& shape) {
        // The handler is attached to the shape itself, so a shared pointer inside it could keep
        // the shape alive through its own handler.
        std::weak_ptr<Rect> weak = shape;
        handlers_ += shape->onTap([this, weak](const TapEvent&) {
            if (auto tapped = weak.lock()) pulse(*tapped);
            return true;
        });
    }

    // Grows and shrinks back while the other tweens go on, and takes on a new colour.
    void pulse(Rect& shape) {
        // The floor of 0.35 keeps colours from going dark against the background: a draw of 0.5
        // gives 0.675. Every pulse takes three draws from the shared generator, which shifts what
        // its other users get next.
        auto bright = [this] { return static_cast<float>(0.35 + 0.65 * random_.uniform()); };
        shape.fill = {bright(), bright(), bright(), 1};
        // The animator takes an owning pointer, so the shape must already be held by a shared_ptr,
        // as those from addShape() are.
        auto object = std::static_pointer_cast<DisplayObject>(shape.shared_from_this());
        TweenParams grow;
        grow.time = 100;
        // Only the scales are set, leaving x and rotation to the bounce and spin. A 120 by 80
        // shape peaks at 156 by 104.
        grow.xScale = grow.yScale = 1.3f;
        std::weak_ptr<DisplayObject> weak = object;
        grow.onComplete = [this, weak] {
            auto pulsed = weak.lock();
            if (!pulsed) return;
            TweenParams shrink;
            shrink.time = 100;
            // An absolute target, not a division by 1.3, so taps that overlap don't leave the
            // shape at a drifting size.
            shrink.xScale = shrink.yScale = 1.f;
            engine_.animator().to(pulsed, std::move(shrink));
        };
        engine_.animator().to(object, std::move(grow));
        engine_.log().say("showcase: pulse {}", shape.name);
    }

    void openAlert() {
        dialogs_.showAlert("Showcase",
                           "Alerts never stop the frame loop: the shapes keep moving behind this.",
                           {"OK"}, [this](ui::AlertAnswer answer) {
                               engine_.log().say("showcase: alert answered {}",
                                                 answer ? "OK" : "by dismissing it");
                           });
    }

    // Returns true for the releases it acts on and false for everything else, including the press
    // of those same keys.
    bool onKey(const KeyEvent& key) {
        // Keys act on release, as the Back key does everywhere in the game.
        if (key.name == "back" && key.phase == KeyPhase::Up) {
            // An entry may come without a `busy` function, and calling an empty one would throw.
            // When one is busy the key does nothing here, yet still returns true.
            for (const auto& entry : entries_)
                if (entry.busy && entry.busy()) return true;
            dialogs_.showAlert("Leave the showcase?", "", {"Yes", "No"},
                               [this](ui::AlertAnswer answer) {
                                   // 0 is the place of "Yes" in the labels above; any other answer
                                   // leaves the app running.
                                   if (answer == 0) engine_.requestQuit();
                               });
            return true;
        }
        if (key.name == "s" && key.phase == KeyPhase::Up) {
            // The frame count keeps shots from different frames of a run apart, as in
            // showcase-240.png; a later run reaching the same count uses the same name.
            auto file = dataFolder_ / ("showcase-" + std::to_string(engine_.frameCount()) + ".png");
            if (engine_.platform().saveScreenshot(file))
                engine_.log().say("showcase: saved {}", file.string());
            return true;
        }
        return false;
    }

    Engine& engine_;
    ui::Dialogs& dialogs_;
    Random& random_;
    std::filesystem::path dataFolder_;
    // Holds the tap and key handlers between show() and hide(); clearing it is how they are let
    // go.
    Subscriptions handlers_;
    std::vector<std::shared_ptr<Rect>> bouncers_;
    std::vector<ObjectPtr> gliders_;
    std::shared_ptr<Rect> spinner_;
    std::shared_ptr<ui::Button> alertButton_;
    std::vector<ShowcaseEntry> entries_;
    std::vector<std::shared_ptr<ui::Button>> entryButtons_;
};

}  // namespace

// The folder and entries are copied into the factory and again into each scene it makes, so the
// scene can be entered repeatedly. The engine, dialogs and generator are captured by reference.
void addShowcaseScene(Engine& engine, ui::Dialogs& dialogs, Random& random,
                      std::filesystem::path dataFolder, std::vector<ShowcaseEntry> entries) {
    engine.scenes().add(kShowcaseScene, [&engine, &dialogs, &random, dataFolder, entries] {
        return std::make_unique<ShowcaseScene>(engine, dialogs, random, dataFolder, entries);
    });
}

void startShowcase(Engine& engine, ui::Dialogs& dialogs, Random& random,
                   std::filesystem::path dataFolder) {
    // Must come before the change of scene, which finds the scene by this name. No entries are
    // passed, so the alert button stands alone.
    addShowcaseScene(engine, dialogs, random, std::move(dataFolder));
    engine.scenes().gotoScene(kShowcaseScene);
}

}  // namespace skidline::engine::harness
