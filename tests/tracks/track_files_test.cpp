// Checks of the committed level files (assets/levels) against the game's design: the shared asset
// table, and for each of the five tracks its settings, counts, placements and the layout rules
// that make it raceable. The expected numbers come from the track catalogue and the asset table
// of the game's design, not from the tool that writes the files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "common/road_pieces.h"
#include "trackgen/generator.h"
#include "trackgen/reach.h"
#include "trackgen/track_catalogue.h"
#include "tracks/level_files.h"
#include "tracks/level_keys.h"
#include "tracks/opponent_drive.h"
#include "tracks/track_geometry.h"

namespace skidline::tracks::testing {
namespace {

using nlohmann::json;
using trackgen::kTracks;
using trackgen::TrackEntry;
namespace rules = trackgen::rules;

// The string constants in level_files and trackgen are string views; the JSON lookups and the
// level accessors here are given a std::string, so every lookup goes through this copy.
std::string key(std::string_view k) {
    return std::string(k);
}

// The game's asset table: every asset a track places, and two it does not.
struct AssetRow {
    // In every row the key is the file name with its dot turned into an underscore. The table test
    // walks these rows only, so an asset in the file without a row here is not checked by it.
    const char* key;
    const char* file;
    int width, height;
};
constexpr AssetRow kAssetRows[] = {
    {"car5_png", "car5.png", 64, 128},
    {"point_png", "point.png", 256, 256},
    {"0_png", "0.png", 291, 926},
    {"1_png", "1.png", 315, 315},
    {"2_png", "2.png", 676, 924},
    {"3_png", "3.png", 810, 546},
    {"5_png", "5.png", 1321, 670},
    {"6_png", "6.png", 925, 363},
    {"barrier_png", "barrier.png", 70, 995},
    {"barrier_l_png", "barrier_l.png", 995, 70},
    {"obst1_png", "obst1.png", 560, 538},
    {"obst2_png", "obst2.png", 1024, 256},
    {"obst3_png", "obst3.png", 1024, 256},
    {"obst4_png", "obst4.png", 512, 128},
    {"obst5_png", "obst5.png", 512, 512},
    {"rock1_png", "rock1.png", 297, 248},
    {"rock3_png", "rock3.png", 120, 99},
    {"tree_png", "tree.png", 150, 138},
    {"blockade_png", "blockade.png", 1024, 64},
    {"unlock_png", "unlock.png", 1024, 64},
    {"finish_png", "finish.png", 600, 211},
    {"car1b_png", "car1b.png", 64, 128},
    {"grass1_png", "grass1.png", 590, 590},
};

// The cars' fixed filters: the player's car has the physics engine's default filter.
struct CarFilter {
    // The category is the bit the car itself carries, the mask is the set of categories it is
    // willing to meet.
    int category, mask;
};
// The player's mask accepts all sixteen categories. The opponent's 29 is 1 + 4 + 8 + 16, so it
// leaves out category 2, which is its own.
constexpr CarFilter kPlayer{1, 0xFFFF}, kOpponent{2, 29};

// Contact needs consent from both sides: each category must be in the other's mask. A waypoint has
// category 16 and mask 2. For the opponent 16 & 29 = 16 and 2 & 2 = 2, so they meet; for the
// player 16 & 0xFFFF = 16 but 1 & 2 = 0, so they do not.
bool touches(const Shape& s, CarFilter car) {
    // A shape whose category is zero counts as having no filter and gets category 1 with a full
    // mask. The mask falls back on the same condition, so a mask stored beside a zero category is
    // ignored.
    int category = s.categoryBits > 0 ? s.categoryBits : 1;
    int mask = s.categoryBits > 0 ? s.maskBits : 0xFFFF;
    return (category & car.mask) != 0 && (car.category & mask) != 0;
}

// Every shape has to meet the car, not just one of them, so a body with mixed filters gives false.
// An enabled body without shapes gives true, which is why callers looking for obstacles also ask
// isSolid.
bool touchesCar(const Physics& p, CarFilter car) {
    return p.enabled && std::all_of(p.shapes.begin(), p.shapes.end(),
                                    [&](const Shape& s) { return touches(s, car); });
}

// Solid means that the body pushes something. Which car it pushes is left to touchesCar, since the
// filter is not looked at here.
bool isSolid(const Physics& p) {
    return p.enabled && !p.sensor && !p.shapes.empty();
}

// Shape keeps its vertices as one run of numbers, x then y for each point, so {{-1, -64}, {17,
// -59}} becomes -1, -64, 17, -59.
std::vector<double> flat(const std::vector<std::pair<double, double>>& points) {
    std::vector<double> v;
    for (auto [x, y] : points) v.push_back(x), v.push_back(y);
    return v;
}

TEST(AssetTable, HoldsEveryAssetAsAPlainImageOfItsSize) {
    json table = readJson(levelsDir() / keys::kAssetsFile);
    ASSERT_TRUE(table.contains(key(keys::kSpriteSheetData)));
    // Every asset is a single picture, so the table has no sprite sheets and the frame and
    // sequence fields below stay at their empty values.
    EXPECT_TRUE(table[key(keys::kSpriteSheetData)].empty());
    for (auto& row : kAssetRows) {
        SCOPED_TRACE(row.key);
        // This has to stop the test rather than go on: indexing the non-const table with an absent
        // key would quietly add a null entry.
        ASSERT_TRUE(table.contains(row.key));
        const json& a = table[row.key];
        EXPECT_EQ(a[key(keys::kFile)], row.file);
        EXPECT_EQ(a[key(keys::kName)], row.key);
        EXPECT_EQ(a[key(keys::kClass)], "");
        EXPECT_EQ(a[key(keys::kAnchorX)], 0.5);
        EXPECT_EQ(a[key(keys::kAnchorY)], 0.5);
        EXPECT_EQ(a[key(keys::kWidth)], row.width);
        EXPECT_EQ(a[key(keys::kHeight)], row.height);
        EXPECT_EQ(a[key(keys::kFrame)], 0);
        EXPECT_EQ(a[key(keys::kSpriteSheetName)], "");
        EXPECT_EQ(a[key(keys::kFrameCount)], 0);
        EXPECT_TRUE(a[key(keys::kSequenceData)].empty());
        EXPECT_EQ(a[key(keys::kSequenceInfo)][key(keys::kSequenceDefault)], "");
        EXPECT_EQ(a[key(keys::kSequenceInfo)][key(keys::kSequencePlay)], false);
        // The physics record belongs to the asset itself. The start marker, by contrast, carries a
        // record whose source is the object.
        EXPECT_EQ(a[key(keys::kPhysics)][key(keys::kSource)], keys::kSourceAsset);
    }
}

TEST(AssetTable, CarsAndWaypointsHaveTheirFixedRecords) {
    auto assets = readAssets();
    struct Car {
        const char* key;
        // Points are relative to the centre of the picture: the car is 128 high, so y = -64 is its
        // top edge, the end that faces up the screen at rotation 0.
        std::vector<std::pair<double, double>> outline;
        // The first row must agree with kOpponent above, because the contact tests judge bodies by
        // that constant and not by the file. The second row's mask 14 is 2 + 4 + 8.
        int category, mask;
    };
    const Car cars[] = {
        {"car5_png",
         {{-1, -64}, {17, -59}, {28, -43}, {26, 46}, {2, 56}, {-25, 47}, {-31, -43}, {-20, -59}},
         2,
         29},
        {"car1b_png",
         {{-1, -63}, {19, -56}, {25, -32}, {25, 49}, {2, 58}, {-26, 49}, {-27, -33}, {-21, -55}},
         1,
         14},
    };
    for (auto& car : cars) {
        SCOPED_TRACE(car.key);
        const Physics& p = assets.at(car.key).physics;
        EXPECT_TRUE(p.enabled);
        EXPECT_EQ(p.bodyType, keys::kBodyDynamic);
        EXPECT_FALSE(p.sensor);
        // Stops here when the count is wrong, since the next line takes the first shape without a
        // further check.
        ASSERT_EQ(p.shapes.size(), 1u);
        const Shape& s = p.shapes[0];
        EXPECT_EQ(s.kind, keys::kShapePolygon);
        // Compared exactly and in order, so the same outline starting from another corner would
        // fail.
        EXPECT_EQ(s.vertices, flat(car.outline));
        EXPECT_EQ(s.density, 1);
        EXPECT_EQ(s.friction, 0);
        EXPECT_EQ(s.bounce, 0);
        EXPECT_EQ(s.categoryBits, car.category);
        EXPECT_EQ(s.maskBits, car.mask);
        EXPECT_EQ(s.groupIndex, 0);
    }
    const Physics& point = assets.at("point_png").physics;
    EXPECT_EQ(point.bodyType, keys::kBodyDynamic);
    // A waypoint must notice the car without pushing it, so it is a sensor even though its body is
    // dynamic.
    EXPECT_TRUE(point.sensor);
    ASSERT_EQ(point.shapes.size(), 1u);
    EXPECT_EQ(point.shapes[0].kind, keys::kShapeRectangle);
    EXPECT_EQ(point.shapes[0].density, 1);
    EXPECT_EQ(point.shapes[0].friction, 0);
    EXPECT_EQ(point.shapes[0].bounce, 0);
    // Category 16 is in the opponent's mask 29, and mask 2 names only the opponent's category, so
    // the two filters agree and the player's car passes unnoticed.
    EXPECT_EQ(point.shapes[0].categoryBits, 16);
    EXPECT_EQ(point.shapes[0].maskBits, 2);
    EXPECT_EQ(point.shapes[0].groupIndex, 0);

    // Grass is decoration: with its body disabled, touchesCar and isSolid are both false for it
    // whatever else the record says.
    const Physics& grass = assets.at("grass1_png").physics;
    EXPECT_FALSE(grass.enabled);
    EXPECT_EQ(grass.bodyType, keys::kBodyStatic);
}

// What the race needs from each kind of body: which cars it reports contacts with and whether
// it lets them through.
TEST(AssetTable, BodiesReportTheContactsTheRaceCounts) {
    auto assets = readAssets();
    struct Row {
        const char* key;
        // The first two say whether the given car's contacts are reported, the third whether the
        // car passes through.
        bool player, opponent, sensor;
    };
    const Row rows[] = {
        // Road pieces: counted by both cars, never pushing.
        {"0_png", true, true, true},
        {"1_png", true, true, true},
        {"2_png", true, true, true},
        {"3_png", true, true, true},
        {"5_png", true, true, true},
        {"6_png", true, true, true},
        {"finish_png", true, true, true},
        {"unlock_png", true, true, true},
        // Stops the player's car at the start; the opponent never drives backward into it.
        {"blockade_png", true, false, false},
        {"barrier_png", true, true, false},
        {"barrier_l_png", true, true, false},
        {"point_png", false, true, true},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.key);
        const Physics& p = assets.at(row.key).physics;
        // The expected values are worked out from the filters in the asset file together with the
        // fixed car filters, so changing a category on either side shows up here.
        EXPECT_EQ(touchesCar(p, kPlayer), row.player);
        EXPECT_EQ(touchesCar(p, kOpponent), row.opponent);
        EXPECT_EQ(p.sensor, row.sensor);
    }
    // Every obstacle reports the player's car, which the obstacle cap needs.
    for (auto obstacle : trackgen::kObstacleAssets) {
        // Only the player's contact is required. Whether an obstacle also meets the opponent is
        // left open here, and the lap test picks out those that do.
        SCOPED_TRACE(std::string(obstacle));
        EXPECT_TRUE(touchesCar(assets.at(std::string(obstacle)).physics, kPlayer));
        EXPECT_EQ(assets.at(std::string(obstacle)).physics.bodyType, keys::kBodyStatic);
    }
}

// Shape i of the file is compared with sensor part i of the piece, so the order of the parts
// matters as well as their form.
TEST(AssetTable, RoadPieceBodiesAreTheirSensorParts) {
    auto assets = readAssets();
    for (auto& piece : roadpieces::makePieces()) {
        SCOPED_TRACE(piece.key);
        const Physics& p = assets.at(piece.key).physics;
        EXPECT_EQ(p.bodyType, keys::kBodyStatic);
        EXPECT_TRUE(p.sensor);
        // The loop below indexes both lists with the same i, so a difference in length has to end
        // the test first.
        ASSERT_EQ(p.shapes.size(), piece.sensor.size());
        for (size_t i = 0; i < piece.sensor.size(); ++i) {
            const auto& part = piece.sensor[i];
            const Shape& s = p.shapes[i];
            // A positive radius marks a round part; such a part has no polygon to compare, hence
            // the early continue.
            if (part.radius > 0) {
                EXPECT_EQ(s.kind, keys::kShapeRound);
                EXPECT_EQ(s.radius, part.radius);
                continue;
            }
            EXPECT_EQ(s.kind, keys::kShapePolygon);
            // Two numbers are stored per point, so a part with 6 points needs 12 entries. The
            // assertion also keeps the indexing below within the list.
            ASSERT_EQ(s.vertices.size(), part.polygon.size() * 2);
            EXPECT_LE(part.polygon.size(), 8u);  // the physics engine's limit
            for (size_t k = 0; k < part.polygon.size(); ++k) {
                // Vertices are written rounded to a thousandth, so an exact comparison with the
                // computed points would fail.
                EXPECT_NEAR(s.vertices[2 * k], part.polygon[k].x, 0.001);
                EXPECT_NEAR(s.vertices[2 * k + 1], part.polygon[k].y, 0.001);
            }
        }
    }
}

// A road piece's body is coarser than its picture, to keep the physics step cheap, but a car is
// still on the road wherever the player sees asphalt, and off it no more than 6 units past the
// drawn outer edge of a bend and 28 units past its inner edge; every bend has far fewer parts
// than its drawing.
TEST(AssetTable, RoadPieceBodiesFollowTheDrawnAsphalt) {
    auto assets = readAssets();
    for (auto& piece : roadpieces::makePieces()) {
        SCOPED_TRACE(piece.key);
        // The body is dressed up as a road piece whose asphalt is the file's shapes. That lets
        // onAsphalt answer for the picture and for the body with the same code.
        roadpieces::Piece body = piece;
        body.asphalt.clear();
        for (const Shape& s : assets.at(piece.key).physics.shapes) {
            roadpieces::AsphaltPart part;
            // Zero is what tells a polygon from a round part, as in the sensor parts, so the
            // radius of any other kind of shape is not carried over.
            part.radius = s.kind == keys::kShapeRound ? s.radius : 0;
            // Takes the numbers two at a time. Testing k + 1 keeps the loop from running at all
            // when a shape has no vertices.
            for (size_t k = 0; k + 1 < s.vertices.size(); k += 2)
                part.polygon.push_back({s.vertices[k], s.vertices[k + 1]});
            body.asphalt.push_back(part);
        }
        const bool bend = piece.key == "2_png" || piece.key == "3_png" || piece.key == "5_png";
        if (bend) {
            // At most a quarter as many parts as the drawing: a bend drawn with 40 parts may have
            // a body of 10.
            EXPECT_LE(body.asphalt.size() * 4, piece.asphalt.size());
        }
        // Whether any point within `r` of p is (or is not) on the given road.
        auto near = [](const roadpieces::Piece& road, roadpieces::Point p, double r, bool on) {
            // Looks at 32 points on the circle of radius r, one every pi / 16, and not at those
            // inside it. With r = 28.5 neighbouring samples are about 5.6 apart.
            for (int k = 0; k < 32; ++k) {
                double a = k * 3.14159265358979 / 16;
                roadpieces::Point q{p.x + r * std::cos(a), p.y + r * std::sin(a)};
                if (roadpieces::onAsphalt(road, q) == on) return true;
            }
            return false;
        };
        // Sampled off the parts' joints: the file's vertices are rounded to a thousandth, so a
        // point exactly on a joint may fall between two parts.
        int missed = 0, over = 0;
        // Coordinates run from the centre of the piece, so the grid goes from minus half to plus
        // half of each side in steps of 4.
        for (double y = 0.37 - piece.height / 2.0; y <= piece.height / 2.0; y += 4)
            for (double x = 0.61 - piece.width / 2.0; x <= piece.width / 2.0; x += 4) {
                bool drawn = roadpieces::onAsphalt(piece, {x, y});
                bool sensed = roadpieces::onAsphalt(body, {x, y});
                // The two directions are judged differently: asphalt without a body under it is
                // never accepted, while body beyond the asphalt is accepted up to a distance.
                if (drawn && !sensed) ++missed;
                // Checked only for points off the drawing, as the ring of samples is the costly
                // part. The extra half unit is slack on the 28 allowed.
                if (sensed && !drawn && !near(piece, {x, y}, 28.5, true)) ++over;
            }
        EXPECT_EQ(missed, 0) << "asphalt the body misses";
        EXPECT_EQ(over, 0) << "body more than 28 units off the asphalt";
    }
}

// Everything one track's checks look at, read from its committed file.
struct Track {
    // A reference into the catalogue table rather than a copy. Tests compare the file, held in the
    // next member, against it.
    const TrackEntry& entry;
    LevelFile level;
    std::map<std::string, Asset> assets;
    // Waypoint centres in file order, which is the driving order. The loop is closed: the last
    // point joins the first, so code walking it wraps the index with the size.
    std::vector<P> loop;

    // Tracks are numbered from 1 and the table from 0, so track 1 is entry 0. The call to at
    // throws for a number outside the table.
    explicit Track(int number)
        : entry(kTracks.at(number - 1)), level(readLevel(number)), assets(readAssets()) {
        for (auto& o : level.layer(key(keys::kLayerPath)).objects) loop.push_back({o.x, o.y});
    }

    const Object& object(std::string_view layer, std::string_view name) const {
        return level.object(key(layer), key(name));
    }
    P at(std::string_view layer, std::string_view name) const {
        const Object& o = object(layer, name);
        return {o.x, o.y};
    }
    // Taken from the catalogue and not from the file; the placement test is what shows that the
    // start marker stands at the same spot.
    P start() const { return {double(entry.start.x), double(entry.start.y)}; }
    // How far round the loop a point lies, in percent of its length: a point 5000 units along a
    // loop of 20000 has share 25. A point off the line is given the place that locate finds for
    // it.
    double share(P p) const { return locate(loop, p).along / loopLength(loop) * 100; }

    // Objects hold only a place, a rotation and a scale; the shapes come from the asset, so each
    // body is built from both.
    std::vector<Body> roadBodies() const {
        std::vector<Body> bodies;
        for (auto& o : level.layer(key(keys::kLayerRoad)).objects)
            bodies.push_back(bodyOf(o, assets.at(o.assetName).physics));
        return bodies;
    }
    // Solid bodies of the objects layer, with the blockade, which the race opens, left out.
    std::vector<std::pair<const Object*, Body>> solidBodies() const {
        // The pointers lead into this track's level and serve to name a body in a failure message,
        // so the list must not outlive the Track.
        std::vector<std::pair<const Object*, Body>> solids;
        for (auto& o : level.layer(key(keys::kLayerObjects)).objects) {
            const Physics& p = assets.at(o.assetName).physics;
            // The blockade is left out by name because it is solid like the others and stands on
            // the road on purpose.
            if (o.name != keys::kBlockade && isSolid(p)) solids.push_back({&o, bodyOf(o, p)});
        }
        return solids;
    }
};

// The parameter is the track number, 1 to 5, and each test reads the committed files afresh
// through Track.
class TrackFile : public ::testing::TestWithParam<int> {};

TEST_P(TrackFile, HasItsWorldSettingsAndLayersInOrder) {
    Track t(GetParam());
    const json& raw = t.level.raw;
    EXPECT_EQ(raw[key(keys::kName)], t.entry.level);
    EXPECT_EQ(raw[key(keys::kCanvasWidth)], 11000);
    EXPECT_EQ(raw[key(keys::kCanvasHeight)], 10000);
    EXPECT_EQ(raw[key(keys::kParallaxEnabled)], false);
    // The catalogue gives one grey level from 0 to 255 and the file three channels from 0 to 1, so
    // a grey of 51 is expected as 0.2 in each.
    for (auto& c : raw[key(keys::kBackgroundColor)])
        EXPECT_NEAR(c.get<double>(), t.entry.clearGrey / 255.0, 1e-12);
    // Needed beside the loop, which would pass without checking anything if the colour were an
    // empty list.
    EXPECT_EQ(raw[key(keys::kBackgroundColor)].size(), 3u);
    EXPECT_EQ(raw[key(keys::kGravity)], json::array({0, 0}));
    EXPECT_EQ(raw[key(keys::kPositionIterations)], 8);
    EXPECT_EQ(raw[key(keys::kVelocityIterations)], 3);
    // Must hold before the names are read by index on the next line.
    ASSERT_EQ(t.level.layers.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(t.level.layers[i].name, keys::kLayerOrder[i]);
    EXPECT_TRUE(t.level.layers[0].objects.empty());
}

TEST_P(TrackFile, HasItsCountsPerLayerAndPerAsset) {
    Track t(GetParam());
    const TrackEntry& e = t.entry;
    // Counts by asset and not by object name, since ordinary objects are only numbered.
    auto count = [&](std::string_view layer, std::string_view asset) {
        const auto& objects = t.level.layer(key(layer)).objects;
        return int(std::count_if(objects.begin(), objects.end(),
                                 [&](const Object& o) { return o.assetName == asset; }));
    };
    EXPECT_EQ(t.level.layer(key(keys::kLayerRoad)).objects.size(), size_t(e.roadObjects));
    // The three extra objects are the finish line, the blockade and the unlock bar, which share
    // the layer with the obstacles but are not in the obstacle count.
    EXPECT_EQ(t.level.layer(key(keys::kLayerObjects)).objects.size(),
              size_t(e.obstacleObjects + 3));
    EXPECT_EQ(t.level.layer(key(keys::kLayerEnemy)).objects.size(), 1u);
    EXPECT_EQ(t.level.layer(key(keys::kLayerPath)).objects.size(), size_t(e.waypoints));
    EXPECT_EQ(t.level.layer(key(keys::kLayerPlayer)).objects.size(), 1u);
    // The counts run parallel to the list of assets: entry i of one belongs to entry i of the
    // other.
    for (size_t i = 0; i < trackgen::kRoadAssets.size(); ++i)
        EXPECT_EQ(count(keys::kLayerRoad, trackgen::kRoadAssets[i]), e.roadPieces[i])
            << trackgen::kRoadAssets[i];
    for (size_t i = 0; i < trackgen::kObstacleAssets.size(); ++i)
        EXPECT_EQ(count(keys::kLayerObjects, trackgen::kObstacleAssets[i]), e.obstacles[i])
            << trackgen::kObstacleAssets[i];
    for (auto marker : {trackgen::kFinishAsset, trackgen::kBlockadeAsset, trackgen::kUnlockAsset})
        EXPECT_EQ(count(keys::kLayerObjects, marker), 1) << marker;
    // The tables agree with themselves.
    int roadSum = 0, obstacleSum = 0;
    // Once the per-asset counts add up to the layer's total, there is no room left for an object
    // with an asset outside the list.
    for (int n : e.roadPieces) roadSum += n;
    for (int n : e.obstacles) obstacleSum += n;
    EXPECT_EQ(roadSum, e.roadObjects);
    EXPECT_EQ(obstacleSum, e.obstacleObjects);
}

TEST_P(TrackFile, NamesEveryObjectByItsRole) {
    Track t(GetParam());
    // One set for all layers, so a name may not be used again even in another layer.
    std::set<std::string> names;
    std::regex ordinary("img_[0-9]+");
    std::set<std::string> markers{key(keys::kFinishLine), key(keys::kBlockade),
                                  key(keys::kUnlockBar)};
    for (auto& layer : t.level.layers) {
        for (size_t i = 0; i < layer.objects.size(); ++i) {
            const Object& o = layer.objects[i];
            // insert reports false in second when the name was already there.
            EXPECT_TRUE(names.insert(o.name).second) << "two objects named " << o.name;
            if (layer.name == keys::kLayerPath) {
                // The name follows from the place in the layer: the object at index 0 must be p1.
                // A swapped pair of waypoints therefore fails here even though all the names are
                // present.
                EXPECT_EQ(o.name, "p" + std::to_string(i + 1));
            } else if (layer.name == keys::kLayerEnemy) {
                EXPECT_EQ(o.name, keys::kOpponent);
            } else if (layer.name == keys::kLayerPlayer) {
                EXPECT_EQ(o.name, keys::kStartMarker);
            } else if (!markers.contains(o.name)) {
                EXPECT_TRUE(std::regex_match(o.name, ordinary)) << o.name;
            }
        }
    }
    // The loop above only tolerates the marker names; this is what makes them compulsory.
    for (auto& m : markers) EXPECT_TRUE(names.contains(m)) << m;
    EXPECT_EQ(t.object(keys::kLayerEnemy, keys::kOpponent).assetName, trackgen::kOpponentAsset);
}

TEST_P(TrackFile, GivesEveryObjectTheLevelFieldsAndItsScale) {
    Track t(GetParam());
    // Objects shown at other than their natural size: the catalogue's exceptions.
    std::map<std::string, int> scaledWanted, scaledFound;
    for (auto& s : t.entry.scaledPieces)
        if (s.count > 0)
            scaledWanted[std::string(s.asset) + " " + std::to_string(s.width) + "x" +
                         std::to_string(s.height)] = s.count;
    // 1024 by 64 is the blockade's natural size, and at that size it is no exception and must not
    // be listed.
    if (t.entry.blockadeWidth != 1024 || t.entry.blockadeHeight != 64)
        scaledWanted["blockade_png " + std::to_string(t.entry.blockadeWidth) + "x" +
                     std::to_string(t.entry.blockadeHeight)] = 1;

    for (auto& layer : t.level.layers) {
        for (auto& o : layer.objects) {
            SCOPED_TRACE(o.name);
            const json& j = o.raw;
            EXPECT_EQ(j[key(keys::kClass)], "");
            EXPECT_EQ(j[key(keys::kEnableDrag)], false);
            EXPECT_EQ(j[key(keys::kAnchorX)], 0.5);
            EXPECT_EQ(j[key(keys::kAnchorY)], 0.5);
            // Places and rotations must be stored as whole numbers: 120.0 would have the right
            // value but fail this check.
            EXPECT_TRUE(j[key(keys::kX)].is_number_integer());
            EXPECT_TRUE(j[key(keys::kY)].is_number_integer());
            EXPECT_TRUE(j[key(keys::kRotation)].is_number_integer());
            // Rotations are kept within one turn, so a quarter turn back is written as 270 and not
            // as -90.
            EXPECT_GE(o.rotation, 0);
            EXPECT_LE(o.rotation, 359);
            // The start marker is a drawn rectangle without an asset. It gets its own checks and
            // then skips the image checks, which would look up an empty asset name.
            if (o.name == keys::kStartMarker) {
                EXPECT_EQ(o.objType, keys::kObjTypeRectangle);
                EXPECT_EQ(j[key(keys::kReferencePoint)], 1);
                EXPECT_EQ(o.assetName, "");
                EXPECT_EQ(
                    j[key(keys::kStyleProps)],
                    json::parse(
                        R"({"cornerRadius":0,"strokeWidth":1,"strokeColorR":1,"strokeColorG":1,
                                         "strokeColorB":1,"strokeColorA":0,"fillColorR":1,"fillColorG":1,
                                         "fillColorB":1,"fillColorA":1})"));
                EXPECT_EQ(j[key(keys::kFillProps)],
                          json::parse(R"({"fillType":0,"fillAssetName":"","fillFrame":0})"));
                Physics p = readPhysics(j[key(keys::kPhysics)]);
                // The marker carries a physics record of its own, but disabled and without shapes,
                // so it cannot get in the way of a car.
                EXPECT_FALSE(p.enabled);
                EXPECT_EQ(p.source, keys::kSourceObject);
                EXPECT_EQ(p.bodyType, keys::kBodyStatic);
                EXPECT_TRUE(p.shapes.empty());
                continue;
            }
            EXPECT_EQ(o.objType, keys::kObjTypeImage);
            EXPECT_EQ(j[key(keys::kReferencePoint)], 0);
            EXPECT_FALSE(j.contains(key(keys::kPhysics)));  // no object overrides its asset
            // Ends the test before the lookup on the next line, which would throw for an unknown
            // asset.
            ASSERT_TRUE(t.assets.contains(o.assetName));
            const Asset& a = t.assets.at(o.assetName);
            // The shown size must follow from the natural size and the scale: a 1024 wide asset at
            // scale 0.5 has to say 512. Each axis has its own scale.
            EXPECT_EQ(o.width, std::lround(a.width * o.xScale));
            EXPECT_EQ(o.height, std::lround(a.height * o.yScale));
            if (o.xScale != 1 || o.yScale != 1)
                ++scaledFound[o.assetName + " " + std::to_string(o.width) + "x" +
                              std::to_string(o.height)];
        }
    }
    EXPECT_EQ(scaledFound, scaledWanted);
}

TEST_P(TrackFile, PlacesTheLookedUpObjectsAsDesigned) {
    Track t(GetParam());
    const TrackEntry& e = t.entry;
    const Object& start = t.object(keys::kLayerPlayer, keys::kStartMarker);
    EXPECT_EQ(start.x, e.start.x);
    EXPECT_EQ(start.y, e.start.y);
    EXPECT_EQ(start.width, e.startWidth);
    EXPECT_EQ(start.height, e.startHeight);
    EXPECT_EQ(start.rotation, 0);

    const Object& enemy = t.object(keys::kLayerEnemy, keys::kOpponent);
    // The opponent and the first waypoint are given in the catalogue as offsets from the start, so
    // moving the start moves the whole grid.
    EXPECT_EQ(enemy.x, e.start.x + e.opponentOffset.x);
    EXPECT_EQ(enemy.y, e.start.y + e.opponentOffset.y);
    EXPECT_EQ(enemy.rotation, 0);

    P p1 = t.loop.front();
    EXPECT_EQ(p1.x, e.start.x + e.firstWaypointOffset.x);
    EXPECT_EQ(p1.y, e.start.y + e.firstWaypointOffset.y);
    // Waypoints are all alike, unrotated and unscaled, so the sensor round each of them has the
    // same size everywhere.
    for (auto& w : t.level.layer(key(keys::kLayerPath)).objects) {
        EXPECT_EQ(w.assetName, trackgen::kWaypointAsset) << w.name;
        EXPECT_EQ(w.rotation, 0) << w.name;
        EXPECT_EQ(w.xScale, 1) << w.name;
        EXPECT_EQ(w.yScale, 1) << w.name;
    }

    struct Marker {
        std::string_view name, asset;
        trackgen::MarkerBar place;
        // The shown size. Only the blockade's varies from track to track; the other two bars keep
        // their natural size.
        int width, height;
    };
    const Marker markers[] = {
        {keys::kFinishLine, trackgen::kFinishAsset, e.finish, 600, 211},
        {keys::kBlockade, trackgen::kBlockadeAsset, e.blockade, e.blockadeWidth, e.blockadeHeight},
        {keys::kUnlockBar, trackgen::kUnlockAsset, e.unlock, 1024, 64},
    };
    for (auto& m : markers) {
        SCOPED_TRACE(std::string(m.name));
        const Object& o = t.object(keys::kLayerObjects, m.name);
        EXPECT_EQ(o.assetName, m.asset);
        EXPECT_EQ(o.x, m.place.x);
        EXPECT_EQ(o.y, m.place.y);
        EXPECT_EQ(o.rotation, m.place.rotation);
        EXPECT_EQ(o.width, m.width);
        EXPECT_EQ(o.height, m.height);
    }
}

TEST_P(TrackFile, HasItsLoopLengthSpanAndDirection) {
    Track t(GetParam());
    const TrackEntry& e = t.entry;
    double length = loopLength(t.loop);
    // The tolerance is a fraction of the expected value, so a longer loop may be off by more
    // units.
    EXPECT_NEAR(length, e.loopLength, e.loopLength * rules::kLoopTolerance);

    // Starting from the opposite extremes makes the first corner set all four edges.
    double inf = std::numeric_limits<double>::max();
    double left = inf, top = inf, right = -inf, bottom = -inf;
    for (auto& layer : t.level.layers)
        for (auto& o : layer.objects)
            for (auto& p : shownRectangle(o)) {
                // The corners of each object as shown are used, so rotated and scaled pieces count
                // with the ground they cover, and objects in every layer take part.
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
    EXPECT_NEAR(right - left, e.spanWidth, e.spanWidth * rules::kLoopTolerance);
    EXPECT_NEAR(bottom - top, e.spanHeight, e.spanHeight * rules::kLoopTolerance);

    // With y growing down the screen, a loop that runs clockwise on screen has a positive area.
    double area = 0;
    // Sums the cross products of neighbouring points, which is twice the signed area; only the
    // sign matters. For (0,0), (10,0), (10,10), (0,10) the terms are 0, 100, 100 and 0, and that
    // square runs clockwise when y points down.
    for (size_t i = 0; i < t.loop.size(); ++i)
        area += cross(t.loop[i], t.loop[(i + 1) % t.loop.size()]);
    EXPECT_EQ(area > 0, e.clockwise);
}

TEST_P(TrackFile, WaypointsFormASimpleLoopOfAllowedSteps) {
    Track t(GetParam());
    size_t n = t.loop.size();
    for (size_t i = 0; i < n; ++i) {
        // The wrapped index brings in the closing step from the last waypoint back to p1, which
        // has to keep the same limits.
        double step = norm(t.loop[(i + 1) % n] - t.loop[i]);
        EXPECT_GE(step, rules::kMinNeighbourDistance) << "from p" << i + 1;
        EXPECT_LE(step, rules::kMaxNeighbourDistance) << "from p" << i + 1;
    }
    for (size_t i = 0; i < n; ++i)
        for (size_t k = i + 2; k < n; ++k) {
            if (i == 0 && k == n - 1) continue;  // the closing line meets the first at p1
            EXPECT_FALSE(segmentsTouch(t.loop[i], t.loop[i + 1], t.loop[k], t.loop[(k + 1) % n]))
                << "p" << i + 1 << "-p" << i + 2 << " meets p" << k + 1 << "-p" << (k + 1) % n + 1;
        }
}

TEST_P(TrackFile, EndsEveryLapPastUnlockFinishBlockadeAndStartInOrder) {
    Track t(GetParam());
    const TrackEntry& e = t.entry;
    // Generic because the catalogue's points and bars are different types that both have x and y.
    auto spot = [](auto s) { return P{double(s.x), double(s.y)}; };
    // The bars and the start are taken from the catalogue and the opponent from the file; the
    // placement test ties the two together.
    double unlock = t.share(spot(e.unlock)), finish = t.share(spot(e.finish));
    double blockade = t.share(spot(e.blockade)), start = t.share(t.start());
    double opponent = t.share(t.at(keys::kLayerEnemy, keys::kOpponent));
    double tolerance = rules::kShareTolerance;
    EXPECT_NEAR(unlock, e.shares.unlock, tolerance);
    EXPECT_NEAR(finish, e.shares.finish, tolerance);
    EXPECT_NEAR(blockade, e.shares.blockade, tolerance);
    EXPECT_NEAR(start, e.shares.start, tolerance);
    EXPECT_NEAR(opponent, e.shares.opponent, tolerance);
    // Shares grow in driving direction, so this fixes the order in which a lap meets the bars.
    // Only the opponent may be level with the start, as when both cars stand side by side.
    EXPECT_LT(unlock, finish);
    EXPECT_LT(finish, blockade);
    EXPECT_LT(blockade, start);
    EXPECT_LE(start, opponent);
    EXPECT_GE(unlock, rules::kMinUnlockShare);
    EXPECT_LE(unlock, rules::kMaxUnlockShare);

    // Turns a difference of shares back into units: from 95 to 98 percent on a loop of 20000 is
    // 600.
    double finishToStart = (start - finish) / 100 * loopLength(t.loop);
    EXPECT_GE(finishToStart, rules::kMinFinishToStart);
    EXPECT_LE(finishToStart, rules::kMaxFinishToStart);
    // The share tolerance is in percent, so it is converted the same way; half a percent of 20000
    // would allow 100 units.
    EXPECT_NEAR(finishToStart, e.finishToStart, loopLength(t.loop) * tolerance / 100);

    // Measured in a straight line and not along the loop, unlike the distance from finish to
    // start.
    double behind = norm(spot(e.blockade) - t.start());
    EXPECT_GE(behind, rules::kMinBlockadeBehind);
    EXPECT_LE(behind, rules::kMaxBlockadeBehind);
}

TEST_P(TrackFile, StartGridFacesTheFirstWaypoint) {
    Track t(GetParam());
    P start = t.start(), enemy = t.at(keys::kLayerEnemy, keys::kOpponent), p1 = t.loop.front();
    EXPECT_LE(norm(enemy - start), rules::kMaxStartGridDistance);
    // Track 1 has both cars level; on the others the opponent stands ahead, which is a smaller y
    // because the grid faces up the screen.
    if (t.entry.number == 1) {
        EXPECT_EQ(enemy.y, start.y);  // side by side
        EXPECT_NE(enemy.x, start.x);
    } else {
        EXPECT_GE(start.y - enemy.y, rules::kMinStagger);
        EXPECT_LE(start.y - enemy.y, rules::kMaxStagger);
    }
    // Positive when the waypoint is further up the screen than the start, so a waypoint behind the
    // cars fails the lower limit.
    EXPECT_GE(start.y - p1.y, rules::kMinFirstWaypointAhead);
    EXPECT_LE(start.y - p1.y, rules::kMaxFirstWaypointAhead);
    EXPECT_LT(std::abs(p1.x - start.x), roadpieces::kRoadWidth / 2);  // straight ahead, same road

    // Both cars stand wholly on the road.
    RoadSurface road(t.roadBodies());
    // Pointers to the objects held by t, so that both cars go through the same check of their four
    // shown corners.
    const Object* cars[] = {&t.object(keys::kLayerPlayer, keys::kStartMarker),
                            &t.object(keys::kLayerEnemy, keys::kOpponent)};
    for (const Object* o : cars)
        for (auto& corner : shownRectangle(*o)) EXPECT_TRUE(road.onRoad(corner)) << o->name;
}

TEST_P(TrackFile, BarsLieAcrossTheRoad) {
    Track t(GetParam());
    for (auto name : {keys::kFinishLine, keys::kBlockade, keys::kUnlockBar}) {
        SCOPED_TRACE(std::string(name));
        const Object& bar = t.object(keys::kLayerObjects, name);
        // Rotations are stored in degrees, the sine and cosine want radians.
        double a = bar.rotation * 3.14159265358979323846 / 180;
        P axis{std::cos(a), std::sin(a)};
        // Ends of the bar's centre line, half the shown width to either side. A 1024 wide bar at x
        // = 2000 with rotation 0 reaches from 1488 to 2512.
        P end1 = P{bar.x, bar.y} + axis * (bar.width / 2.0),
          end2 = P{bar.x, bar.y} - axis * (bar.width / 2.0);
        // The loop crosses the bar, and there runs at most 20 degrees off square to it.
        bool crossed = false;
        // Every line of the loop that meets the bar is checked, not just the first one found.
        for (size_t i = 0; i < t.loop.size(); ++i) {
            P from = t.loop[i], to = t.loop[(i + 1) % t.loop.size()];
            if (!segmentsTouch(from, to, end1, end2)) continue;
            crossed = true;
            double travel = headingOf(to - from), across = headingOf(axis);
            // Folds the angle so that neither the driving direction nor the bar's facing matters.
            // Travel 350 and bar 90 differ by 260, which leaves 80 after removing 180, and that is
            // 10 degrees off square.
            double offSquare = std::fmod(std::abs(travel - across), 180.0);
            offSquare = std::abs(90 - offSquare);
            EXPECT_LE(offSquare, rules::kMaxBarOffSquare);
        }
        // Without this a bar lying beside the loop would pass, since the angle is checked only
        // where the two meet.
        EXPECT_TRUE(crossed);
    }
}

TEST_P(TrackFile, RoadRunsUnbrokenAlongTheLoop) {
    Track t(GetParam());
    RoadSurface road(t.roadBodies());
    // Half the width of the strip that must be road, set for each track separately.
    const double margin = rules::kRoadMarginOfTrack.at(t.entry.number - 1);
    int gaps = 0;
    std::ostringstream first;
    double walked = 0;
    for (size_t i = 0; i < t.loop.size(); ++i) {
        P a = t.loop[i], b = t.loop[(i + 1) % t.loop.size()];
        double len = norm(b - a);
        // A unit vector along the line and another square to it, so s and off below are distances
        // in units.
        P along = (b - a) * (1 / len), side{-along.y, along.x};
        // The end of a line is left out because it is the start of the next; the wrapped last line
        // closes the lap.
        for (double s = 0; s < len; s += rules::kSampleStep) {
            for (double off = -margin; off <= margin; off += rules::kSampleStep) {
                P p = a + along * s + side * off;
                // Pieces laid end to end may leave hairline cracks between their rounded outlines,
                // so a crack of the given width is not taken for a gap.
                if (road.onRoadBridgingCracks(p, 1)) continue;
                // Every gap is counted, but only the first five are described, as one missing
                // piece yields a great many.
                if (gaps++ < 5)
                    first << " after p" << i + 1 << " at " << walked + s << " (" << p.x << ", "
                          << p.y << ")";
            }
        }
        // Adds up the finished lines, so the message can give the distance from p1.
        walked += len;
    }
    EXPECT_EQ(gaps, 0) << "points beside the loop off the road:" << first.str();
}

TEST_P(TrackFile, SolidBodiesStandClearOfTheLoopAndOffTheAsphalt) {
    Track t(GetParam());
    RoadSurface road(t.roadBodies());
    for (auto& [object, body] : t.solidBodies()) {
        SCOPED_TRACE(object->name + " " + object->assetName + " at " +
                     std::to_string(int(object->x)) + " " + std::to_string(int(object->y)));
        // Measured from the whole body to the loop line, whereas the samples below look at the
        // asphalt, which may be wider or narrower there.
        EXPECT_GE(distanceToLoop(body, t.loop), rules::kSolidClearance);
        // Round its outline: a car on the asphalt never meets a solid body.
        std::vector<P> edge;
        // Walks each outline with samples no more than 20 units apart.
        for (auto& poly : body.polygons)
            for (size_t i = 0; i < poly.size(); ++i) {
                P a = poly[i], b = poly[(i + 1) % poly.size()];
                // s is a fraction of the side. A side of 100 gets a step of 0.2 and five points;
                // one shorter than 20 gets a step of 1 and only its first corner. The max also
                // avoids dividing by zero on a side of no length.
                for (double s = 0; s < 1; s += 20 / std::max(20.0, norm(b - a)))
                    edge.push_back(a + (b - a) * s);
            }
        // 0.1745 is about 10 degrees in radians, so 36 samples go once round the circle.
        for (auto& c : body.circles)
            for (int k = 0; k < 36; ++k)
                edge.push_back(c.centre + P{std::cos(k * 0.1745), std::sin(k * 0.1745)} * c.radius);
        int onRoad =
            int(std::count_if(edge.begin(), edge.end(), [&](P p) { return road.onRoad(p); }));
        EXPECT_EQ(onRoad, 0);
    }
}

TEST_P(TrackFile, OpponentLapsWithoutRunningIntoAnything) {
    Track t(GetParam());
    DriveTrack drive;
    drive.waypoints = t.loop;
    // The drive starts where the file puts the opponent, so it takes in the run from the grid to
    // p1 as well as the laps.
    drive.start = t.at(keys::kLayerEnemy, keys::kOpponent);
    const Shape& outline = t.assets.at(std::string(trackgen::kOpponentAsset)).physics.shapes.at(0);
    // Rebuilds points from the flat vertex list, so the simulated car has the outline that the
    // physics engine is given.
    for (size_t i = 0; i + 1 < outline.vertices.size(); i += 2)
        drive.carOutline.push_back({outline.vertices[i], outline.vertices[i + 1]});
    // Everything that would push the opponent's car.
    for (auto& o : t.level.layer(key(keys::kLayerObjects)).objects) {
        const Physics& p = t.assets.at(o.assetName).physics;
        // Both conditions are needed: sensors such as the road do not push, and the blockade is
        // solid but its filter lets the opponent pass.
        if (isSolid(p) && touchesCar(p, kOpponent)) {
            drive.solids.push_back(bodyOf(o, p));
            // Kept in step with solids, one name for each body at the same index.
            drive.solidNames.push_back(o.name + " " + o.assetName);
        }
    }
    // The track is raced as missions n, n + 5 and n + 10: from the slowest opponent to the fastest.
    for (int mission : {t.entry.number, t.entry.number + 5, t.entry.number + 10}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        DriveReport r = driveOpponent(drive, mission, 3);
        EXPECT_EQ(r.lapsDriven, 3);
        EXPECT_EQ(r.solidTouches, 0) << "first ran into " << r.firstSolid << " at ("
                                     << r.firstTouchAt.x << ", " << r.firstTouchAt.y << ")";
        // No stretch between waypoints may take 12 seconds or more, which would point to a car
        // circling a waypoint it cannot reach.
        EXPECT_LT(r.longestLegMs, 12000);
    }
}

// Translates a body into the shapes that the reach search works on, one for each polygon and
// circle. A polygon fills in only its points, a circle only its centre and radius.
std::vector<trackgen::reach::Shape> shapesOf(const Body& body) {
    std::vector<trackgen::reach::Shape> shapes;
    for (auto& polygon : body.polygons) {
        trackgen::reach::Shape s;
        for (auto& p : polygon) s.polygon.push_back({p.x, p.y});
        shapes.push_back(s);
    }
    for (auto& c : body.circles) {
        trackgen::reach::Shape s;
        s.centre = {c.centre.x, c.centre.y};
        s.radius = c.radius;
        shapes.push_back(s);
    }
    return shapes;
}

// A car at the start, with the blockade standing, cannot get to the finish line by any drive,
// on the road or off it, without first touching the unlock bar; the road ahead stays open.
TEST_P(TrackFile, IsSealedRoundTheFinishLine) {
    Track t(GetParam());
    trackgen::reach::Scene scene;
    scene.start = {t.start().x, t.start().y};
    scene.firstWaypoint = {t.loop.front().x, t.loop.front().y};
    // Appends, so that the shapes of many bodies collect in one list and the search no longer sees
    // which object they came from.
    auto add = [](std::vector<trackgen::reach::Shape>& to, const Body& body) {
        auto shapes = shapesOf(body);
        to.insert(to.end(), shapes.begin(), shapes.end());
    };
    // Road pieces go with the bodies that do not stop the car. The search is about where it can
    // get to at all, so leaving the road is allowed.
    for (auto& body : t.roadBodies()) add(scene.others, body);
    for (auto& o : t.level.layer(key(keys::kLayerObjects)).objects) {
        const Physics& p = t.assets.at(o.assetName).physics;
        Body body = bodyOf(o, p);
        // The three bars are sorted by name before the physics is looked at. The unlock bar and
        // the finish line are sensors and would otherwise end up among the others, and the
        // blockade has to count as closed here.
        if (o.name == keys::kUnlockBar)
            add(scene.unlock, body);
        else if (o.name == keys::kFinishLine)
            add(scene.finish, body);
        else if (o.name == keys::kBlockade || (isSolid(p) && touchesCar(p, kPlayer)))
            add(scene.solids, body);
        else
            add(scene.others, body);
    }
    auto region = trackgen::reach::reachRegion(scene);
    EXPECT_FALSE(region.touchesFinish)
        << "reached near the finish line at (" << region.finishTouchedAt.x << ", "
        << region.finishTouchedAt.y << ")";
    // Guards against an empty success: a start walled in on every side would never reach the
    // finish line either, but it could not be raced.
    EXPECT_TRUE(region.holdsFirstWaypoint);
    EXPECT_GT(region.area, 0);
}

// The end of the range is not included, so this runs tracks 1 to 5, shown as Track1 to Track5 in
// the test names.
INSTANTIATE_TEST_SUITE_P(FiveTracks, TrackFile, ::testing::Range(1, 6),
                         [](const auto& info) { return "Track" + std::to_string(info.param); });

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened gives an empty text, which then differs from what the tool writes.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GeneratedFiles, AreExactlyWhatTheTrackToolWritesFromTheLayouts) {
    auto layouts = std::filesystem::path(SKIDLINE_SOURCE_DIR) / "tools" / "trackgen" / "layouts";
    auto files = trackgen::levelFiles(layouts);
    // Only .json files are collected, so other files in the folder do not disturb the comparison
    // at the end.
    std::set<std::string> committed;
    for (auto& entry : std::filesystem::directory_iterator(levelsDir()))
        if (entry.path().extension() == ".json") committed.insert(entry.path().filename().string());
    std::set<std::string> written;
    for (auto& [name, text] : files) {
        written.insert(name);
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not both
        // whole files.
        EXPECT_TRUE(fileText(levelsDir() / name) == text)
            << name
            << " differs from what the tool writes; run trackgen --layouts tools/trackgen/layouts "
               "--out assets/levels";
    }
    // The loop looks only at files the tool writes. Comparing the sets of names also finds a level
    // file left behind that the tool no longer produces.
    EXPECT_EQ(committed, written);
}

}  // namespace
}  // namespace skidline::tracks::testing
