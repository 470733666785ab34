/*
 * Carries a score to the board and the board to the overlay through a chain of web requests, each
 * callback starting the next one. getScores begins with an add, or with a delete if the name has
 * changed; the add leads to a fetch, whose rows are scanned and drawn. request_ holds the id of
 * the request in flight, and loading_ keeps a second chain from starting. A failure goes through
 * failed to cancelAll, which stops the chain and clears the overlay.
 */
#include "kit/leaderboard/dreamlo.h"

#include "engine/system/random.h"
#include "engine/ui/dialogs.h"
#include "kit/leaderboard/identity.h"
#include "kit/leaderboard/leaderboard_overlay.h"
#include "kit/leaderboard/request_urls.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace skidline::kit::leaderboard {

namespace {

constexpr double kRefetchMs = 10;
constexpr size_t kShortestName = 3;
// An answer is quoted in the console and the alert up to this many bytes: a board can be
// large, and an alert of a megabyte helps nobody.
constexpr size_t kLongestQuote = 300;

const OverlayStyle kStartStyle{.textSize = 30};

std::string quoted(const engine::WebResponse& response) {
    // A request that failed has no answer: say why instead (never its address).
    const std::string& text =
        response.failed && response.text.empty() ? response.error : response.text;
    if (text.size() <= kLongestQuote) return text;
    return text.substr(0, kLongestQuote) + "...";
}

bool isAcceptedName(const std::string& name) {
    return name.size() >= kShortestName && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// The whole text must be a finite number: "120" gives 120, while "120 pts", an empty text and
// "inf" give nothing.
std::optional<double> numberIn(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The board must come back as JSON with a good status; the rows are then read as text.
bool isBoard(const engine::WebResponse& response) {
    if (response.failed || response.status < 200 || response.status >= 300) return false;
    // Parsing without exceptions marks bad or empty text as discarded. Any valid JSON passes, so a
    // board without entries gives an empty table and no error.
    return !nlohmann::json::parse(response.text, nullptr, false).is_discarded();
}

}  // namespace

// Members are initialised in the order of their declaration: log_, cabinets_ and state_ read
// services_, so it must stay declared before them.
Dreamlo::Dreamlo(DreamloServices services)
    : StyledOverlay(kStartStyle),
      services_(std::move(services)),
      log_(services_.engine.log()),
      cabinets_(services_.documents, log_),
      state_(services_.engine.animator()) {
    Identity identity = loadIdentity(cabinets_, log_, services_.random, services_.deviceId);
    playerID_ = std::move(identity.playerID);
    playerName_ = std::move(identity.playerName);
    overlay_ = std::make_unique<LeaderboardOverlay>(*this);
    backKey_ = services_.engine.input().onKey(
        [this](const engine::KeyEvent& event) { return onKeyEvent(event); });
}

Dreamlo::~Dreamlo() {
    // The refetch timer and the web callbacks hold this object, so both are cancelled before it
    // goes.
    services_.engine.animator().cancelTimer(refetch_);
    services_.web.cancel(request_);
}

void Dreamlo::init(std::string privateUrl, std::string publicUrl) {
    setLdID_ = std::move(privateUrl);
    getLdID_ = std::move(publicUrl);
}

void Dreamlo::getScores(double score) {
    // Stored before the checks below: a score passed while a delete is in flight is picked up by
    // the add after it. 99.7 becomes 99.
    passedHighestScore_ = static_cast<int64_t>(std::floor(score));
    if (setLdID_ == kUndefined) {
        log_.say(
            "dreamlo private url not defined! Set your DREAMLO_PRIVATE_URL! (example: "
            "http://dreamlo.com/lb/Abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGH )");
        return;
    }
    if (loading_) return;
    // An earlier cancelAll may still have a return to idle pending, which would otherwise end this
    // chain's activated state.
    state_.dropPendingReturn();
    state_.set(kActivated);
    if (nameModified_)
        sendDelete();
    else
        sendAdd(*passedHighestScore_);
    loading_ = true;
    if (!overlay_->backgroundShown()) overlay_->drawTemp();
}

int64_t Dreamlo::updateBest(int64_t score) const {
    if (playerScoreOnServer_ && *playerScoreOnServer_ > static_cast<double>(score))
        return static_cast<int64_t>(*playerScoreOnServer_);
    return score;
}

void Dreamlo::sendAdd(int64_t score) {
    request_ = services_.web.get(addUrl(setLdID_, playerID_, score, playerName_),
                                 [this](const engine::WebResponse& r) { added(r); });
}

void Dreamlo::sendDelete() {
    request_ = services_.web.get(deleteUrl(setLdID_, playerID_),
                                 [this](const engine::WebResponse& r) { deleted(r); });
}

void Dreamlo::sendFetch() {
    request_ = services_.web.get(getLdID_, [this](const engine::WebResponse& r) { fetched(r); });
}

void Dreamlo::added(const engine::WebResponse& response) {
    request_ = 0;
    if (response.failed) {
        failed("Setting score failed", response);
        return;
    }
    log_.say("Setting score OK.");
    if (getLdID_ == kUndefined) {
        log_.say(
            "dreamlo public url not defined! Set your DREAMLO_PUBLIC_URL! (example: "
            "http://dreamlo.com/lb/0123456789abcdef01234567/json \nThis is provided in "
            "'getting your scores' section. Make sure you copy 'Get your data as json' link.)");
        return;
    }
    sendFetch();
}

void Dreamlo::deleted(const engine::WebResponse& response) {
    request_ = 0;
    if (response.failed) {
        failed("Deleting score failed", response);
        // Cleared after a failure too: while it is set, submittedText ignores new names and
        // getScores starts with a delete.
        nameModified_ = false;
        return;
    }
    log_.say("Deleting score OK.");
    nameModified_ = false;
    int64_t score = passedHighestScore_.value_or(0);
    if (playerScoreOnServer_) {
        log_.say("playerScoreOnServer: \t{}", *playerScoreOnServer_);
        log_.say("playerLocalHighestScore: \t{}", score);
        // The delete removed the row with its score, so the better of the two is sent: with 150 on
        // the server and 120 passed, the add carries 150.
        score = updateBest(score);
    }
    sendAdd(score);
}

void Dreamlo::fetched(const engine::WebResponse& response) {
    request_ = 0;
    if (!isBoard(response)) {
        failed("Getting scores failed", response);
        return;
    }
    // The rows must be stored before the overlay draws, since laying them out is also what updates
    // playerRow_ and playerScoreOnServer_ through isOwnRow.
    scoresTable_ = scanBoard(response.text, [this] { log_.say("too long name"); });
    for (const ScoreEntry& entry : scoresTable_) log_.say("{}\t{}", entry.name, entry.score);
    if (!overlay_->tableShown()) {
        overlay_->drawScores();
        overlay_->removeLoading();
    }
    loading_ = false;
}

void Dreamlo::failed(const std::string& what, const engine::WebResponse& response) {
    const std::string answer = quoted(response);
    log_.say("{}. Response from server: {}", what, answer);
    services_.dialogs.showAlert("error", "Response from server: " + answer, {"OK"},
                                [](engine::ui::AlertAnswer) {});
    cancelAll();
}

void Dreamlo::stopRequest() {
    services_.web.cancel(request_);
    request_ = 0;
    loading_ = false;
}

// nameModified_ is left as it is: if the delete was cut off, the next getScores sends it again.
void Dreamlo::cancelAll() {
    state_.returnToIdleSoon();
    stopRequest();
    overlay_->removeAll();
}

void Dreamlo::submittedText(const std::string& name) {
    if (nameModified_) return;
    overlay_->closeNameEntry();
    state_.set(kActivated);
    if (!isAcceptedName(name)) {
        services_.dialogs.showAlert(
            "error",
            "You can use only alphanumeric characters without spaces. Minimum length: 3 "
            "characters.",
            {"OK"}, [](engine::ui::AlertAnswer) {});
        return;
    }
    playerName_ = name;
    nameModified_ = true;
    // Saved before any request, so the name is kept on the device even if the board cannot be
    // reached.
    cabinets_.set(kIdentityCabinet, "playerName", playerName_);
    cabinets_.save(kIdentityCabinet);
    log_.say("name changed");
    overlay_->closeAll();
    services_.engine.animator().cancelTimer(refetch_);
    // getScores runs from the timer, after this call has returned, and nameModified_ makes it
    // begin with the delete. Without a score so far it submits 0.
    refetch_ = services_.engine.animator().after(kRefetchMs, [this] {
        refetch_ = 0;
        getScores(static_cast<double>(passedHighestScore_.value_or(0)));
    });
}

bool Dreamlo::isOwnRow(int row, const ScoreEntry& entry) {
    if (entry.id != playerID_) return false;
    playerRow_ = row;
    // An unreadable score leaves this empty, and updateBest then returns the score it was given.
    playerScoreOnServer_ = numberIn(entry.score);
    return true;
}

bool Dreamlo::onKeyEvent(const engine::KeyEvent& event) {
    // Only the release of Back counts; it is consumed in every state, while the press is passed
    // on. In the activated state it cancels everything, but from the name entry it goes back just
    // one step.
    if (event.name != "back" || event.phase != engine::KeyPhase::Up) return false;
    if (state_.state() == kActivated) {
        log_.say("back clicked");
        cancelAll();
    } else if (state_.state() == kTexting) {
        state_.set(kActivated);
        overlay_->closeNameEntry();
    }
    return true;
}

}  // namespace skidline::kit::leaderboard
