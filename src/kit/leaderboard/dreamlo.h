#pragma once
// tovLib.dreamlo: the online leaderboard. It keeps the player's identity on the board,
// submits the player's score, fetches the whole board and shows it in its overlay, and lets
// the player change the display name listed there.
//
// A chain of requests runs one after another: (delete, when the name changed) -> add ->
// fetch. Every failure (no connection, a stall past the web client's limits, a failed or
// unreadable board, the network going away mid-chain) ends in the "error" alert and an idle
// leaderboard 300 ms later. The write address holds the board's private code: no address is
// ever written to the console, shown or dumped.

#include "engine/engine.h"
#include "engine/storage/cabinets.h"
#include "engine/subscription.h"
#include "engine/web/web_client.h"
#include "kit/leaderboard/board_scan.h"
#include "kit/overlay_state.h"
#include "kit/overlay_style.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skidline::engine {
class Random;
namespace ui {
class Dialogs;
}
}  // namespace skidline::engine

namespace skidline::kit::leaderboard {

class LeaderboardOverlay;

inline constexpr const char* kTexting = "texting";
inline constexpr const char* kUndefined = "undefined";

struct DreamloServices {
    engine::Engine& engine;
    engine::ui::Dialogs& dialogs;
    engine::WebClient& web;
    engine::Random& random;
    const Values& values;
    std::filesystem::path documents;      // where the cabinet "dreamlo" lives
    std::optional<std::string> deviceId;  // the device's identifier, when it has one
};

class Dreamlo : public StyledOverlay {
  public:
    // Loads (or makes) the identity and installs the Back-key handler for the life of the
    // module.
    explicit Dreamlo(DreamloServices services);
    ~Dreamlo();
    Dreamlo(const Dreamlo&) = delete;
    Dreamlo& operator=(const Dreamlo&) = delete;

    void init(std::string privateUrl, std::string publicUrl);
    // Submits floor(score), fetches the board and shows it. Ignored (but remembered as the
    // score) while a chain runs.
    void getScores(double score);
    // The board's last known score of the player when greater than `score`, else `score`.
    int64_t updateBest(int64_t score) const;
    bool ok() const { return state_.ok(); }
    // Stops the chain and removes the overlay (the name entry excepted); idle 300 ms later.
    void cancelAll();
    // The name entry's offer of a new display name.
    void submittedText(const std::string& name);

    const std::string& playerID() const { return playerID_; }
    const std::string& playerName() const { return playerName_; }
    const std::string& state() const { return state_.state(); }
    bool loading() const { return loading_; }
    int playerRow() const { return playerRow_; }
    std::optional<int64_t> passedHighestScore() const { return passedHighestScore_; }
    std::optional<double> playerScoreOnServer() const { return playerScoreOnServer_; }
    const std::vector<ScoreEntry>& scoresTable() const { return scoresTable_; }
    LeaderboardOverlay& overlay() { return *overlay_; }
    const LeaderboardOverlay& overlay() const { return *overlay_; }

  private:
    friend class LeaderboardOverlay;

    void sendAdd(int64_t score);
    void sendDelete();
    void sendFetch();
    void added(const engine::WebResponse& response);
    void deleted(const engine::WebResponse& response);
    void fetched(const engine::WebResponse& response);
    // The console line and the "error" alert of a failed request.
    void failed(const std::string& what, const engine::WebResponse& response);
    void stopRequest();
    // While the overlay lays out the rows: the player's own entry sets playerRow and
    // playerScoreOnServer.
    bool isOwnRow(int row, const ScoreEntry& entry);
    bool onKeyEvent(const engine::KeyEvent& event);

    DreamloServices services_;
    engine::Log& log_;
    engine::Cabinets cabinets_;
    std::string setLdID_ = kUndefined, getLdID_ = kUndefined;
    std::string playerID_, playerName_;

    OverlayState state_;
    bool loading_ = false;
    engine::RequestId request_ = 0;
    bool nameModified_ = false;
    std::optional<int64_t> passedHighestScore_;
    std::optional<double> playerScoreOnServer_;
    int playerRow_ = 1;
    std::vector<ScoreEntry> scoresTable_;
    engine::TimerId refetch_ = 0;

    std::unique_ptr<LeaderboardOverlay> overlay_;
    engine::Subscription backKey_;
};

}  // namespace skidline::kit::leaderboard
