/*
 * Runs an interstitial through a cycle of timers: start reports its outcome after 200 ms, a
 * successful start leads through loadLater to load, show builds the view, and close removes it and
 * calls loadLater again. ready_ says that the load time has passed, while view_ being set means
 * that one is on screen. The two timer ids keep at most one start and one load pending, since each
 * is cancelled before it is set anew.
 */
#include "kit/in_house_interstitial.h"

#include "engine/ui/button.h"
#include "engine/ui/text_layout.h"

#include <algorithm>

namespace skidline::kit {

namespace {

constexpr size_t kKeyLength = 48;
constexpr float kCloseSize = 84;
constexpr float kCloseMargin = 24;

bool wellFormedKey(const std::string& key) {
    return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

InHouseInterstitial::InHouseInterstitial(engine::Engine& engine, NewsSource* news)
    : engine_(engine), news_(news) {}

// With a news source the answer can change between calls: it also needs an unseen card at that
// moment. Without one, a picture that failed to load keeps it false although ready_ is true.
bool InHouseInterstitial::isLoaded() const {
    if (!ready_) return false;
    return news_ ? news_->hasNews() : loaded_ != nullptr;
}

InHouseInterstitial::~InHouseInterstitial() {
    // Both timers' callbacks use this object, so neither may outlive it.
    engine_.animator().cancelTimer(startTimer_);
    engine_.animator().cancelTimer(loadTimer_);
    if (view_) view_->removeSelf();
}

void InHouseInterstitial::start(const std::string& appKey, bool testMode, StartCallback done) {
    // The key is judged now, so the delayed callback carries only the verdict. A second start
    // within the 200 ms cancels the first, whose done is then never called.
    const bool accepted = wellFormedKey(appKey);
    testMode_ = testMode;
    engine_.animator().cancelTimer(startTimer_);
    startTimer_ = engine_.animator().after(kStartTime, [this, accepted, done = std::move(done)] {
        startTimer_ = 0;
        if (!accepted) {
            if (done) done(false, "the application key is not 48 lower-case hexadecimal digits");
            return;
        }
        started_ = true;
        if (done) done(true, "");
        loadLater();
    });
}

void InHouseInterstitial::loadLater() {
    engine_.animator().cancelTimer(loadTimer_);
    loadTimer_ = engine_.animator().after(kLoadTime, [this] {
        loadTimer_ = 0;
        load();
    });
}

void InHouseInterstitial::load() {
    ready_ = true;
    // A missing image is told on the console by the resources; nothing is loaded then.
    if (!news_) loaded_ = engine_.resources().image(kImage);
}

void InHouseInterstitial::show() {
    if (!isLoaded() || view_) return;
    const engine::ContentMetrics& screen = engine_.stage().metrics();
    const float centreX = screen.contentWidth / 2, centreY = screen.contentHeight / 2;

    view_ = engine::Group::make();
    view_->name = "interstitial";
    // Twice the visible screen, so it still covers everything after a resize.
    auto backdrop =
        engine::Rect::make(2 * screen.actualContentWidth, 2 * screen.actualContentHeight);
    backdrop->fill = {0, 0, 0, 1};
    backdrop->x = centreX;
    backdrop->y = centreY;
    whileShown_ += backdrop->onTouch([](const engine::TouchEvent&) { return true; });
    whileShown_ += backdrop->onTap([](const engine::TapEvent&) { return true; });
    view_->insert(backdrop);

    if (news_) {
        auto card = engine::Group::make();
        card->name = "news";
        view_->insert(card);
        // drawNext counts the card as seen, so it must run only when the card is really put up;
        // the guard at the top ensures that.
        news_->drawNext(card);
    } else {
        auto advert = engine::Image::make(loaded_, screen.contentWidth, screen.contentHeight);
        advert->x = centreX;
        advert->y = centreY;
        view_->insert(advert);
    }

    if (testMode_) {
        engine::ui::TextLayout layout(engine_.resources(), "cartoon", 28);
        auto label = layout.makeText("test ad", {1, 1, 1, 1});
        label->anchorX = label->anchorY = 0;
        label->x = screen.screenOriginX + kCloseMargin;
        label->y = screen.screenOriginY + kCloseMargin;
        view_->insert(label);
    }

    engine::ui::ButtonStyle style;
    style.width = style.height = kCloseSize;
    style.cornerRadius = kCloseSize / 2;
    style.fontSize = 44;
    closeButton_ = engine::ui::Button::make(engine_, "X", style, [this] { close(); });
    // The position is that of the button's centre: on a screen from 0 to 1080 wide it is 1080 - 24
    // - 42 = 1014, and 24 + 42 = 66 down from the top.
    closeButton_->view()->x =
        screen.screenOriginX + screen.actualContentWidth - kCloseMargin - kCloseSize / 2;
    closeButton_->view()->y = screen.screenOriginY + kCloseMargin + kCloseSize / 2;
    view_->insert(closeButton_->view());

    whileShown_ += engine_.input().onKey([this](const engine::KeyEvent& key) {
        if (key.name != "back") return false;
        // Only the release closes, but the press is answered with true as well.
        if (key.phase == engine::KeyPhase::Up) close();
        return true;
    });
    engine_.stage().overlayLayer()->insert(view_);
    // Each interstitial is shown once.
    loaded_ = nullptr;
    ready_ = false;
}

void InHouseInterstitial::close() {
    if (!view_) return;
    view_->removeSelf();
    view_ = nullptr;
    closeButton_ = nullptr;
    whileShown_.clear();
    if (started_) loadLater();
}

}  // namespace skidline::kit
