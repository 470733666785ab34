// The golden race: a whole two-lap race on track 1, from track selection's go button to track
// selection again, driven by the autopilot with the fixed seed, gives the very same trace on
// every run and every build type. Every frame's dump (scene, texts on screen, the profile, both
// cars' places, speeds and headings, the race counters) goes into one FNV-1a digest; only the
// console lines are left out, since they name the run's own scratch folder, and so are the
// leaderboard's and the achievements' sections.
//
// A change of behaviour anywhere in a race or the screens around it (physics, driving, the
// opponent, rules, texts, the interstitial on track selection) changes the digest. When such
// a change is meant, read the new digest from the failure (the trace is kept in the build tree
// for a diff) and update kGoldenDigest, saying why in the commit.

#include "race_fixture.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

namespace skidline::race {
namespace {

using engine::harness::Json;

constexpr uint64_t kGoldenDigest = 0x0f841f093ee495e8;
constexpr long kGoldenFrames = 5632;

// FNV-1a, 64 bits: small, and the same everywhere.
class Fnv1a {
  public:
    void add(const std::string& text) {
        for (unsigned char c : text) {
            hash_ ^= c;
            hash_ *= 0x100000001b3ULL;
        }
    }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

std::string hex(uint64_t value) {
    std::ostringstream out;
    out << "0x" << std::hex << std::setw(16) << std::setfill('0') << value;
    return out.str();
}

class GoldenRace : public RaceFixture {
  protected:
    void step(const Json& json) {
        const auto result = harness->runStep(json);
        ASSERT_TRUE(result.ok) << json.dump() << ": " << result.failure;
    }
    // One frame, then its dump into the digest.
    void frame() {
        step({{"frames", 1}});
        Json line = harness->dump("frame");
        line.erase("log");
        // Nothing in a race changes the kit's overlays, and the player's leaderboard ID comes
        // from the machine the test runs on.
        line.erase("leaderboard");
        line.erase("achievements");
        const std::string text = line.dump() + "\n";
        digest.add(text);
        trace += text;
        ++frames;
    }

    Fnv1a digest;
    std::string trace;  // every frame's line, kept for a look when the digest differs
    long frames = 0;
};

TEST_F(GoldenRace, TwoLapsOnTrackOneGiveTheSameTraceEveryTime) {
    step({{"goto", "tracks"}});
    step({{"until", {{"scene", "tracks"}}}, {"within", 500}});
    step({{"wait", 500}});
    step({{"tap", {1020, 580}}});  // the go button
    while (scene() != "play" && frames < 60) frame();
    ASSERT_EQ(scene(), "play");
    while (gameState() != app::RaceState::Playing && frames < 300) frame();
    ASSERT_EQ(gameState(), app::RaceState::Playing);
    step({{"autopilot", true}});
    bool won = false;
    // The autopilot's race takes well under two minutes; five are allowed.
    while (scene() != "tracks" && frames < 5 * 60 * 60) {
        frame();
        won |= showsText("you win!");
    }
    ASSERT_EQ(scene(), "tracks") << "the race did not end";
    EXPECT_TRUE(won);
    EXPECT_EQ(profile().var[2], 1) << "the next mission is unlocked";

    EXPECT_EQ(frames, kGoldenFrames);
    EXPECT_EQ(hex(digest.value()), hex(kGoldenDigest));
    if (HasFailure()) {
        // Kept in the build tree, to diff against the trace of a run before the change.
        const auto kept = std::filesystem::path(SKIDLINE_BINARY_DIR) / "golden_race_trace.jsonl";
        std::ofstream(kept, std::ios::trunc) << trace;
        ADD_FAILURE() << "the trace is kept as " << kept;
    }
}

}  // namespace
}  // namespace skidline::race
