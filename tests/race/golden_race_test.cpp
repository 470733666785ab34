// The golden race: a whole two-lap race on track 1, from track selection's go button to track
// selection again, driven by the autopilot with the fixed seed, gives the very same trace on
// every run and every build type. Every frame's dump (scene, texts on screen, the profile, both
// cars' places, speeds and headings, the race counters) goes into one FNV-1a digest; only the
// console lines are left out, since they name the run's own scratch folder.
//
// The digest below was taken from this race before the game's composition was reorganised;
// a change of behaviour anywhere in a race (physics, driving, the opponent, rules, texts)
// changes it. When such a change is meant, run the test, read the new digest from the
// failure and update kGoldenDigest with the reason in the commit.

#include "race_fixture.h"

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace skidline::race {
namespace {

using engine::harness::Json;

constexpr uint64_t kGoldenDigest = 0xf92cef21e68f1db4;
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
        digest.add(line.dump());
        digest.add("\n");
        ++frames;
    }

    Fnv1a digest;
    long frames = 0;
};

TEST_F(GoldenRace, TwoLapsOnTrackOneGiveTheSameTraceEveryTime) {
    step({{"goto", "tracks"}});
    step({{"until", {{"scene", "tracks"}}}, {"within", 500}});
    step({{"wait", 500}});
    step({{"tap", {1020, 580}}});  // the go button
    while (scene() != "play" && frames < 60) frame();
    ASSERT_EQ(scene(), "play");
    while (gameState() != "playing" && frames < 300) frame();
    ASSERT_EQ(gameState(), "playing");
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
}

}  // namespace
}  // namespace skidline::race
