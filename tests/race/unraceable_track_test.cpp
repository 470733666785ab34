// A track whose level cannot be raced: the race is refused before it starts, with one console
// line saying why and an alert for the player, and the game goes back to track selection.

#include "race_fixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace skidline::race {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each case is one way to make a track unraceable: spoil edits the parsed level1.json and
// assets.json before they are written out, and says is a fragment that the log must contain. With
// a null spoil the built assets stay in use, so the case has to name a track that is refused by
// itself, as track 9 is.
struct UnraceableCase {
    std::string name;
    int track;
    std::function<void(json& level, json& assets)> spoil;  // on track 1's files
    std::string says;                                      // in the console line
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const UnraceableCase& c, std::ostream* out) {
    *out << c.name;
}

// Returns a reference into the given level, so a case edits the document itself and not a copy. An
// unknown layer throws, which fails the test instead of running it on an unspoilt level.
json& objectsOf(json& level, const std::string& layer) {
    for (json& entry : level["layers"])
        if (entry["name"] == layer) return entry["objects"];
    throw std::runtime_error("no layer " + layer);
}

class UnraceableTrack : public RaceFixture, public ::testing::WithParamInterface<UnraceableCase> {
  protected:
    // The built assets, but with level files of this test's own, spoilt.
    void useSpoiltLevels(const std::function<void(json&, json&)>& spoil) {
        const fs::path built = SKIDLINE_TEST_ASSETS;
        // Set before anything is created, because the destructor removes the directory only when
        // this path is not empty. A dataDir named run1 gives run1-assets beside it.
        ownAssets = dataDir.parent_path() / (dataDir.filename().string() + "-assets");
        fs::create_directories(ownAssets / "levels");
        // Everything but levels is linked to the built assets. levels is a real directory, so the
        // writes below cannot reach the built files; it receives only level1.json and assets.json,
        // so a case that spoils them must race track 1.
        for (const auto& entry : fs::directory_iterator(built))
            if (entry.path().filename() != "levels")
                fs::create_directory_symlink(entry.path(), ownAssets / entry.path().filename());
        auto read = [&](const char* name) {
            std::ifstream in(built / "levels" / name);
            return json::parse(in);
        };
        json level = read("level1.json"), assets = read("assets.json");
        spoil(level, assets);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the game is relaunched.
        std::ofstream(ownAssets / "levels/level1.json") << level.dump();
        std::ofstream(ownAssets / "levels/assets.json") << assets.dump();
        assetRoot = ownAssets;
    }
    ~UnraceableTrack() override {
        // The game is shut down before its assets disappear. The removal deletes the links and not
        // what they point to, and the error_code overload keeps a file system error from throwing
        // out of the destructor.
        shutDown();
        std::error_code ignored;
        if (!ownAssets.empty()) fs::remove_all(ownAssets, ignored);
    }
    fs::path ownAssets;
};

TEST_P(UnraceableTrack, IsRefusedWithALineAndAnAlertBackToTrackSelection) {
    const UnraceableCase& c = GetParam();
    if (c.spoil) useSpoiltLevels(c.spoil);
    relaunch();
    engine->scenes().gotoScene("tracks");
    runFor(500);
    profile().trackchosen = c.track;
    engine->scenes().gotoScene("play");
    runFrames(2);

    EXPECT_EQ(scene(), "tracks");
    EXPECT_EQ(game->myLevel, nullptr);
    EXPECT_TRUE(log.contains("race: ")) << log.lines().back();
    EXPECT_TRUE(log.contains(c.says)) << log.lines().back();
    // An assertion that stops the test, since the next lines dereference the alert.
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "error");
    EXPECT_EQ(openAlert()->message, "This track could not be loaded.");
    EXPECT_TRUE(pressAlertButton("OK"));
    runFor(500);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_EQ(physics->bodyCount(), 0u) << "nothing of the level is left";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, UnraceableTrack,
    ::testing::Values(UnraceableCase{"NoLevelData", 9, nullptr, "level9"},
                      UnraceableCase{"NoFinish", 1,
                                     [](json& l, json&) {
                                         json& objects = objectsOf(l, "objects");
                                         // Runs from the back, since an erase shifts only the
                                         // entries after it, which have been checked already.
                                         // Three objects are visited as 2, 1, 0; the test comes
                                         // before the decrement, so the unsigned index ends the
                                         // loop at 0.
                                         for (size_t i = objects.size(); i-- > 0;)
                                             if (objects[i]["name"] == "finish") objects.erase(i);
                                     },
                                     "no \"finish\""},
                      UnraceableCase{"TwoWaypoints", 1,
                                     [](json& l, json&) {
                                         json& path = objectsOf(l, "path");
                                         // Keeps the first two waypoints, one short of the minimum
                                         // of 3 that the expected line names.
                                         path.erase(path.begin() + 2, path.end());
                                     },
                                     "fewer than 3"},
                      UnraceableCase{
                          "SolidWaypoints", 1,
                          [](json&, json& a) { a["point_png"]["physics"]["isSensor"] = false; },
                          "is solid"},
                      UnraceableCase{"OpponentFarAway", 1,
                                     [](json& l, json&) { objectsOf(l, "enemy")[0]["x"] = 1e300; },
                                     "\"x\" is 1e+300"},
                      UnraceableCase{"OutlineOfHugeNumbers", 1,
                                     [](json&, json& a) {
                                         // 1e30 still fits a float, but its square does not.
                                         a["car5_png"]["physics"]["shapes"][0]["shape"] = {
                                             -1e30, -1e30, 1e30, -1e30, 1e30, 1e30};
                                     },
                                     "car5_png"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace skidline::race
