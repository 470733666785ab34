// Real pixels of a race in progress on each track, drawn by the software renderer offscreen:
// the player's car is at the screen centre, on the road.

#include "app/runtime.h"
#include "common/road_pieces.h"
#include "engine/harness/platform_choice.h"
#include "engine/system/date_time.h"
#include "race/module.h"
#include "race/race_scene.h"
#include "screens/register_scenes.h"
#include "support/picture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace skidline::race {
namespace {

namespace fs = std::filesystem;

using testing::middleOf;
using testing::near;
using testing::Picture;
using testing::Rgb;

// The game on the offscreen platform, 1280 x 720 pixels (one pixel a content unit), over a
// fresh data folder.
class OffscreenRace : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        log.setEcho(false);
        auto platform = engine::harness::openPlatform(
            log, {engine::harness::PlatformKind::Offscreen, 1280, 720});
        ASSERT_TRUE(platform) << "no offscreen renderer";
        runtime = std::make_unique<app::Runtime>(
            log,
            app::RuntimeOptions{.platform = std::move(platform),
                                .assets = SKIDLINE_TEST_ASSETS,
                                .documents = folder.path(),
                                .clock = &clock,
                                .openUrl = [](const std::vector<std::string>&) { return true; }});
        game = &runtime->game();
        engine = &runtime->engine();
        runtime->start({screens::module(), race::module()});
    }
    void TearDown() override { runtime.reset(); }

    void runFor(double ms) {
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) engine->step();
    }

    // The colour at the middle of an image of the assets.
    Rgb middleOfImage(const char* image) {
        Picture picture(fs::path(SKIDLINE_TEST_ASSETS) / "Images" / image);
        EXPECT_TRUE(picture.valid()) << image;
        return middleOf(picture);
    }

    engine::Log log;
    testing::ScratchFolder folder{"shot"};
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::unique_ptr<app::Runtime> runtime;
    app::Game* game = nullptr;
    engine::Engine* engine = nullptr;
};

// A race just under way, the car at speed on the straight after the start: the middle of the
// screen shows the car's roof, and a ring around the car, just clear of it, is mostly asphalt.
TEST_P(OffscreenRace, ShowsTheCarAtTheCentreOnTheRoad) {
    const int track = GetParam();
    game->playerData.trackchosen = track;
    engine->scenes().gotoScene("play");
    RaceScene* race = currentRace(*game);
    ASSERT_TRUE(race && race->rules());
    runFor(2000);
    ASSERT_EQ(game->gameState, "playing");
    // Off the start along the straight towards the first waypoint, at speed.
    engine->input().key({"up", engine::KeyPhase::Down});
    runFor(1200);
    ASSERT_GT(race->car().playerSpeed, 100);
    ASSERT_TRUE(race->rules()->playerOnRoad);

    const fs::path shot = folder / ("race" + std::to_string(track) + ".png");
    ASSERT_TRUE(engine->platform().saveScreenshot(shot));
    Picture picture(shot);
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.width(), 1280);

    const Rgb roof = middleOfImage("car10.png");
    int carPixels = 0;
    for (int y = 357; y <= 363; ++y)
        for (int x = 637; x <= 643; ++x) carPixels += near(picture.at(x, y), roof, 40);
    EXPECT_GE(carPixels, 40) << "of 49 pixels at the centre look like the car";

    const Rgb asphalt = middleOfImage("0.png");
    int ring = 0, onRoad = 0;
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const double radians = degrees * 3.14159265358979 / 180;
        for (int radius : {85, 95, 105}) {
            const int x = 640 + static_cast<int>(radius * std::sin(radians));
            const int y = 360 - static_cast<int>(radius * std::cos(radians));
            ++ring;
            onRoad += near(picture.at(x, y), asphalt, 30);
        }
    }
    EXPECT_GT(onRoad, ring / 2) << onRoad << " of " << ring << " pixels around the car are road";
    if (HasFailure()) {
        // Kept in the build tree for a look.
        const fs::path kept = fs::path(SKIDLINE_BINARY_DIR) / "race_screenshots" / shot.filename();
        fs::create_directories(kept.parent_path());
        fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << "the screenshot is kept as " << kept;
    }
}

// ---- where road pieces join -------------------------------------------------------------

namespace rp = roadpieces;

// A road piece as the race shows it now: its geometry and where the camera has put it.
struct ShownPiece {
    const rp::Piece* piece;
    const engine::DisplayObject* shown;

    rp::Point toScreen(rp::Point local) const {
        const double a = shown->rotation * rp::kPi / 180;
        const double x = local.x * shown->xScale, y = local.y * shown->yScale;
        return {shown->x + x * std::cos(a) - y * std::sin(a),
                shown->y + x * std::sin(a) + y * std::cos(a)};
    }
    rp::Point toLocal(rp::Point p) const {
        const double a = -shown->rotation * rp::kPi / 180;
        const double x = p.x - shown->x, y = p.y - shown->y;
        return {(x * std::cos(a) - y * std::sin(a)) / shown->xScale,
                (x * std::sin(a) + y * std::cos(a)) / shown->yScale};
    }
    bool covers(rp::Point screen) const { return rp::onAsphalt(*piece, toLocal(screen)); }
};

// A place to look at: a point of one piece, and the samples to compare there, as offsets in
// the piece's own coordinates (so they follow it when the camera moves).
struct Look {
    size_t piece;
    std::string what;
    std::vector<std::pair<rp::Point, rp::Point>> pairs;  // each pair should look the same
    bool profile = false;  // or: the first points all look like the asphalt's usual colour
};

class RoadJoins : public OffscreenRace {
  protected:
    std::vector<ShownPiece> pieces() {
        std::vector<ShownPiece> list;
        for (auto& o : game->myLevel->layer("road")->objects)
            if (const rp::Piece* p = rp::findPiece(geometry_, o->assetName))
                list.push_back({p, o->shown.get()});
        return list;
    }
    bool onRoad(const std::vector<ShownPiece>& list, rp::Point p, size_t except = SIZE_MAX) {
        for (size_t i = 0; i < list.size(); ++i)
            if (i != except && list[i].covers(p)) return true;
        return false;
    }
    // Whether a screen point is clear of the cars and of every obstacle drawn over the road.
    bool clear(rp::Point p) {
        // Left of the car, between the heads-up texts and the steering arrows.
        if (p.x < 10 || p.y < 110 || p.x > 560 || p.y > 465) return false;
        const engine::DisplayObject* cars[] = {race()->playerCar().get(),
                                               race()->enemyCar()->shown.get()};
        for (const engine::DisplayObject* car : cars)
            if (std::hypot(p.x - car->x, p.y - car->y) < 100) return false;
        // Nor under the map in the corner or a pointer at the screen's edge.
        if (const Minimap* map = race()->minimap(); map && map->shown()) {
            const engine::DisplayObject& m = map->picture();
            if (p.x > m.x - 10 && p.x < m.x + m.contentWidth() + 10 && p.y > m.y - 10 &&
                p.y < m.y + m.contentHeight() + 10)
                return false;
        }
        for (const auto& shown : race()->view()->children())
            if ((shown->name == "enemyMarker" || shown->name == "wayBack") && shown->isVisible &&
                std::hypot(p.x - shown->x, p.y - shown->y) < 70)
                return false;
        for (auto& o : game->myLevel->layer("objects")->objects) {
            if (!o->shown->isVisible || o->shown->alpha < 0.1f) continue;
            // Within its shown rectangle, turned with it, or 10 pixels round it.
            const double a = -o->shown->rotation * rp::kPi / 180;
            const double x = p.x - o->shown->x, y = p.y - o->shown->y;
            const double u = x * std::cos(a) - y * std::sin(a),
                         v = x * std::sin(a) + y * std::cos(a);
            if (std::abs(u) < o->shown->contentWidth() / 2 + 10 &&
                std::abs(v) < o->shown->contentHeight() / 2 + 10)
                return false;
        }
        return true;
    }
    RaceScene* race() { return currentRace(*game); }

    // The mean colour of the (2 half + 1) square pixels round a point.
    static Rgb patch(const Picture& picture, rp::Point p, int half = 2) {
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx, ++n) {
                Rgb c = picture.at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                r += c.r, g += c.g, b += c.b;
            }
        return {r / n, g / n, b / n};
    }

    std::vector<rp::Piece> geometry_ = rp::makePieces();
};

// Where pieces join, the road goes on unbroken. Inside every U-turn laid as a hairpin with a
// sweeping U over it, from the inner edge to the outer one, the asphalt shows no line where the
// second piece begins. Where track 1's wide start straight meets the straights on either side,
// across the road and just beyond its sides, the pictures show the same thing on both sides of
// the join (asphalt of the same colour, or ground on both). Screenshots at 1280 x 720, the
// places left of the car.
TEST_P(RoadJoins, ShowNoStepOrSeam) {
    const int track = GetParam();
    game->playerData.trackchosen = track;
    engine->scenes().gotoScene("play");
    ASSERT_TRUE(race() && race()->rules());
    runFor(4000);  // past the countdown's texts

    std::vector<ShownPiece> list = pieces();
    // A bend's arc centre on the screen, and whether another bend turns round the same centre
    // (a U-turn laid as a hairpin with a sweeping U over it).
    auto arcCentre = [&](size_t i) {
        const std::string& key = list[i].piece->key;
        rp::Point c = key == "2_png"   ? rp::Point{-124, 0}
                      : key == "3_png" ? rp::Point{-141, -273}
                                       : rp::Point{0, 325.5};
        return list[i].toScreen(c);
    };
    auto isBend = [&](size_t i) {
        const std::string& key = list[i].piece->key;
        return key == "2_png" || key == "3_png" || key == "5_png";
    };
    std::vector<Look> looks;
    for (size_t i = 0; i < list.size(); ++i) {
        const rp::Piece& piece = *list[i].piece;
        const auto& line = piece.centreLine;
        if (piece.key == "6_png") {
            // The wide start straight's ends: just inside and just past each, across the road
            // and just beyond a 291-wide road's sides, where its narrowing must meet theirs.
            for (int end = 0; end < 2; ++end) {
                rp::Point e = end == 0 ? line.front() : line.back();
                double dx = end == 0 ? 1 : -1;
                Look look{i, "6_png end " + std::to_string(end), {}};
                for (double lateral : {-165.0, -138.0, -100.0, 0.0, 100.0, 138.0, 165.0})
                    look.pairs.push_back({{e.x + dx * 14, lateral}, {e.x - dx * 14, lateral}});
                looks.push_back(look);
            }
        }
        if (!isBend(i)) continue;
        bool shared = false;
        for (size_t k = 0; k < list.size(); ++k) {
            if (k == i || !isBend(k)) continue;
            rp::Point a = arcCentre(i), b = arcCentre(k);
            shared = shared || std::hypot(a.x - b.x, a.y - b.y) < 3;
        }
        if (!shared || piece.key != "2_png") continue;
        // From the hairpin's inner edge out to the sweeping U's outer one, at three places
        // round the turn, every 3 units (a line drawn across the asphalt is a few pixels wide).
        for (double degrees : {-45.0, 0.0, 45.0}) {
            const double t = degrees * rp::kPi / 180;
            Look look{i, "U-turn at " + std::to_string(int(degrees)) + " degrees", {}, true};
            for (double r = 186; r <= 640; r += 3)
                look.pairs.push_back({{-124 + std::cos(t) * r, std::sin(t) * r}, {}});
            looks.push_back(look);
        }
    }
    ASSERT_FALSE(looks.empty());

    const Rgb asphalt = middleOfImage("0.png");
    auto isAsphalt = [&](Rgb c) { return near(c, asphalt, 28); };
    int compared = 0, seams = 0, shot = 0;
    std::vector<bool> done(looks.size(), false);
    auto onScreen = [&](const Look& look) {
        for (auto& [a, b] : look.pairs)
            for (rp::Point p : {a, b}) {
                rp::Point q = list[look.piece].toScreen(p);
                if (q.x < 10 || q.y < 110 || q.x > 560 || q.y > 465) return false;
            }
        return true;
    };
    for (size_t k = 0; k < looks.size(); ++k) {
        if (done[k]) continue;
        // Bring the place into the window left of the car and let the camera settle.
        const rp::Point at = list[looks[k].piece].toScreen(looks[k].pairs.front().first);
        race()->playerCar()->x = static_cast<float>(at.x + 350);
        race()->playerCar()->y = static_cast<float>(at.y + 70);
        for (int frame = 0; frame < 30; ++frame) engine->step();
        const fs::path file = folder / ("joins" + std::to_string(track) + ".png");
        ASSERT_TRUE(engine->platform().saveScreenshot(file));
        Picture picture(file);
        ASSERT_TRUE(picture.valid());
        bool failed = false;
        for (size_t m = k; m < looks.size(); ++m) {
            const Look& look = looks[m];
            if (done[m] || (m != k && !onScreen(look))) continue;
            done[m] = true;
            std::string bad;
            if (look.profile) {
                std::vector<std::pair<rp::Point, Rgb>> seen;
                for (auto& pair : look.pairs) {
                    rp::Point p = list[look.piece].toScreen(pair.first);
                    if (clear(p)) seen.push_back({p, patch(picture, p, 1)});
                }
                // Against the middle brightness of the profile, so grain never counts.
                std::vector<int> levels;
                for (auto& [p, c] : seen) levels.push_back(c.r + c.g + c.b);
                std::sort(levels.begin(), levels.end());
                const int middle = levels.empty() ? 0 : levels[levels.size() / 2];
                for (auto& [p, c] : seen) {
                    ++compared;
                    if (!isAsphalt(c) || std::abs(c.r + c.g + c.b - middle) > 36)
                        bad +=
                            " (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")";
                }
            }
            for (auto& [a, b] : look.pairs) {
                if (look.profile) break;
                rp::Point pa = list[look.piece].toScreen(a), pb = list[look.piece].toScreen(b);
                if (!clear(pa) || !clear(pb)) continue;
                const Rgb ca = patch(picture, pa), cb = patch(picture, pb);
                const bool roadA = isAsphalt(ca), roadB = isAsphalt(cb);
                // Ground on both sides is fine whatever its pattern; asphalt must match asphalt.
                if (!roadA && !roadB) continue;
                ++compared;
                if (roadA != roadB || !near(ca, cb, 14))
                    bad +=
                        " (" + std::to_string(int(pa.x)) + ", " + std::to_string(int(pa.y)) + ")";
            }
            if (!bad.empty()) {
                ++seams;
                failed = true;
                ADD_FAILURE() << look.what << ": the colour changes across" << bad << " in shot "
                              << shot;
            }
        }
        if (failed || shot == 0) {
            const fs::path kept =
                fs::path(SKIDLINE_BINARY_DIR) / "race_screenshots" /
                ("joins" + std::to_string(track) + "_" + std::to_string(shot) + ".png");
            fs::create_directories(kept.parent_path());
            fs::copy_file(file, kept, fs::copy_options::overwrite_existing);
        }
        ++shot;
    }
    EXPECT_GT(compared, 20) << "too few samples on the road";
    EXPECT_EQ(seams, 0);
}

// Track 5 has no U-turn of two pieces and no wide straight.
INSTANTIATE_TEST_SUITE_P(EveryTrack, RoadJoins, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(EveryTrack, OffscreenRace, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

}  // namespace
}  // namespace skidline::race
