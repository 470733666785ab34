// The level loader through a headless engine and a running physics world: small level files
// written for each case, and the five tracks as built.

#include "tracks/fixtures/level_loader_fixture.h"
#include "tracks/race_check.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace skidline::tracks {
namespace {

namespace fs = std::filesystem;
using engine::physics::BodyType;
using engine::physics::Filter;
using Json = nlohmann::json;
using ::testing::HasSubstr;

TEST_F(LevelLoaderTest, ImageIsSizedFromItsAssetAndScaleAndItsRectangleBodyFollows) {
    // The track-1 blockade: the 1024 x 64 bar at 1892/1024 across and 1.25 down.
    Json table = assets();
    // The rectangle comes without vertices, so its body can take its size only from the asset's
    // 1024 x 64 and the object's scale. The shape is in category 8 and its mask is 1.
    table["bar_png"] = asset("blockade.png", 1024, 64,
                             physics("Asset", "static", {shape("Rectangle", {}, 0, 8, 1)}));
    auto loader = loaderOfFiles(
        level({{"objects", {image("blockade", "bar_png", 2000, 2000, 0, 1892 / 1024.0, 1.25)}}}),
        table);
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto blockade = opened.level->findLayerObject("objects", "blockade");
    ASSERT_TRUE(blockade);
    // 1024 * (1892 / 1024) = 1892 across and 64 * 1.25 = 80 down.
    EXPECT_FLOAT_EQ(blockade->shown->contentWidth(), 1892);
    EXPECT_FLOAT_EQ(blockade->shown->contentHeight(), 80);
    // Its body reaches 946 to each side and 40 up and down.
    EXPECT_TRUE(touchesAt(blockade, 2000 + 944, 2000));
    EXPECT_TRUE(touchesAt(blockade, 2000 - 944, 2000));
    EXPECT_TRUE(touchesAt(blockade, 2000, 2000 + 38));
    // The probes stand two or three units off the edges at 946 and 40, so no result hinges on
    // exact contact.
    EXPECT_FALSE(touchesAt(blockade, 2000 + 949, 2000));
    EXPECT_FALSE(touchesAt(blockade, 2000, 2000 - 42));
}

// One point to test, given as an offset from the centre of the object called `name`, and whether
// that object's body is expected there.
struct ProbeCase {
    std::string name;
    float dx, dy;
    bool touches;
};
// GoogleTest finds PrintTo by its parameter type; without it a failing case would be reported as
// raw bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) {
    *out << c.name << " + (" << c.dx << ", " << c.dy << ")";
}

// LevelLoaderTest is already a full fixture, so the parameter comes in through WithParamInterface
// beside it. TestWithParam would bring in a second ::testing::Test base.
class ScaledRecords : public LevelLoaderTest, public ::testing::WithParamInterface<ProbeCase> {};

// "fromAsset" places the bar (polygon 200 x 40) and the disc (radius 50) at scale 2 across and
// 3 down with their asset records; "fromObject" carries the same records on the objects
// themselves. Asset records scale: the bar becomes 400 x 120, the disc's radius 100.
// Object records never do.
TEST_P(ScaledRecords, OnlyAssetRecordsScaleWithTheirObject) {
    Json table = assets();
    // The object records are copies of the asset records with only "source" changed, so any
    // difference between the two pairs of bodies comes from where the record stands.
    Json bar = table["bar_png"]["physics"];
    Json disc = table["disc_png"]["physics"];
    Json barOnObject = image("barFromObject", "bar_png", 3000, 1000, 0, 2, 3);
    barOnObject["physics"] = bar;
    barOnObject["physics"]["source"] = "Object";
    Json discOnObject = image("discFromObject", "disc_png", 3000, 3000, 0, 2, 3);
    discOnObject["physics"] = disc;
    discOnObject["physics"]["source"] = "Object";
    // The four objects stand 2000 apart, so a probe near one cannot meet the body of another.
    auto loader = loaderOfFiles(level(
        {{"objects",
          {image("barFromAsset", "bar_png", 1000, 1000, 0, 2, 3),
           image("discFromAsset", "disc_png", 1000, 3000, 0, 2, 3), barOnObject, discOnObject}}}));
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    const ProbeCase& c = GetParam();
    auto target = opened.level->findLayerObject("objects", c.name);
    ASSERT_TRUE(target);
    // Each case loads the level afresh and tests one point, so a failure names exactly one body,
    // direction and side.
    EXPECT_EQ(touchesAt(target, target->shown->x + c.dx, target->shown->y + c.dy), c.touches);
}

// Half extents behind the offsets: the asset bar reaches 200 * 2 / 2 = 200 across and 40 * 3 / 2 =
// 60 down, the object bar 100 and 20. The asset disc is probed downward, where the scale is 3, and
// still ends at 50 * 2 = 100; the object disc ends at 50.
INSTANTIATE_TEST_SUITE_P(
    Probes, ScaledRecords,
    ::testing::Values(
        ProbeCase{"barFromAsset", 198, 0, true}, ProbeCase{"barFromAsset", 0, 58, true},
        ProbeCase{"barFromAsset", 202, 0, false}, ProbeCase{"barFromAsset", 0, 62, false},
        ProbeCase{"barFromObject", 98, 0, true}, ProbeCase{"barFromObject", 0, 18, true},
        ProbeCase{"barFromObject", 102, 0, false}, ProbeCase{"barFromObject", 0, 22, false},
        ProbeCase{"discFromAsset", 0, 98, true},  // radius times xScale
        ProbeCase{"discFromAsset", 0, 102, false}, ProbeCase{"discFromObject", 0, 48, true},
        ProbeCase{"discFromObject", 0, 52, false}),
    [](const auto& info) {
        // Gives names such as barFromAssetAcrossInside. GoogleTest wants them unique within the
        // suite, so a second probe of the same body, direction and outcome would need something
        // more in its name.
        const ProbeCase& c = info.param;
        return fmt::format("{}{}{}", c.name, c.dx != 0 ? "Across" : "Down",
                           c.touches ? "Inside" : "Outside");
    });

// The shape's own category and mask, the category of the probe that meets it, and whether the two
// are expected to touch.
struct FilterCase {
    std::string name;
    int categoryBits, maskBits;
    std::uint16_t probeCategory;
    bool touches;
};
void PrintTo(const FilterCase& c, std::ostream* out) {
    *out << c.name;
}

class ShapeFilters : public LevelLoaderTest, public ::testing::WithParamInterface<FilterCase> {};

// The default filter is category 1 touching every category. Expected by hand from the rule
// "each mask has a bit of the other's category", the probe's mask being every bit.
TEST_P(ShapeFilters, CategoryZeroKeepsTheDefaultFilterWhateverTheMask) {
    const FilterCase& c = GetParam();
    Json table = assets();
    // Replaces all the shapes of the box with a single one, so no other shape can answer the
    // probe.
    table["box_png"]["physics"]["shapes"] =
        Json::array({shape("Rectangle", {}, 0, c.categoryBits, c.maskBits)});
    auto loader = loaderOfFiles(level({{"objects", {image("thing", "box_png", 500, 500)}}}), table);
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto thing = opened.level->findLayerObject("objects", "thing");
    // The probe sits at the very centre of the thing, so a miss can only come from the filter. Its
    // mask has every bit set and its group is 0, which leaves the shape's mask to decide.
    EXPECT_EQ(touchesAt(thing, 500, 500, Filter{c.probeCategory, 0xFFFF, 0}), c.touches);
}

// With category 0 a mask of 2 would refuse the probe's category 4, yet contact is expected because
// the mask is ignored along with the category. With category 8 the mask counts: 0 and 1 | 2 = 3
// share no bit with 4, while 4 does.
INSTANTIATE_TEST_SUITE_P(Filters, ShapeFilters,
                         ::testing::Values(FilterCase{"NoFilterMaskZero", 0, 0, 4, true},
                                           FilterCase{"NoFilterMaskOfOther", 0, 2, 4, true},
                                           FilterCase{"OwnFilterMaskZero", 8, 0, 4, false},
                                           FilterCase{"OwnFilterMaskLacksProbe", 8, 1 | 2, 4,
                                                      false},
                                           FilterCase{"OwnFilterMaskHasProbe", 8, 4, 4, true}),
                         [](const auto& info) { return info.param.name; });

// A value for the asset's sensor flag and whether a car driven at the wall is expected to be held
// by it.
struct FlagCase {
    std::string name;
    bool isSensor;
    bool stopsACar;
};
void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordFlags : public LevelLoaderTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RecordFlags, OnlyTrueFlagsTakeEffect) {
    const FlagCase& c = GetParam();
    Json table = assets();
    table["box_png"]["physics"]["isSensor"] = c.isSensor;  // the other flags are all false
    auto loader = loaderOfFiles(level({{"objects", {image("wall", "box_png", 500, 500)}}}), table);
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto wall = opened.level->findLayerObject("objects", "wall");
    // The body is read through its pointer just below, so a missing wall or body has to end the
    // test here.
    ASSERT_TRUE(wall && wall->body);
    // A false isSleepingAllowed leaves sleeping allowed, as the physics engine has it.
    EXPECT_TRUE(wall->body->isSleepingAllowed);
    EXPECT_FALSE(wall->body->isFixedRotation);
    EXPECT_FALSE(wall->body->isBullet);

    // A car driven down at 10 units a frame from 300 toward the wall, whose top is at 475.
    auto car = playerCar(500, 300);
    // Forty moves of 10 would carry the car from 300 to 700, past the whole wall. A frame runs
    // after each move so that a solid wall can push back before the next one. Through a sensor the
    // car must arrive at exactly 700, not slowed on the way.
    for (int i = 0; i < 40; ++i) {
        car->y += 10;
        runFrames(1);
    }
    if (c.stopsACar)
        EXPECT_LT(car->y, 475);
    else
        EXPECT_FLOAT_EQ(car->y, 700);
}

INSTANTIATE_TEST_SUITE_P(Sensor, RecordFlags,
                         ::testing::Values(FlagCase{"FalseStaysSolid", false, true},
                                           FlagCase{"TrueLetsCarsThrough", true, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(LevelLoaderTest, StartMarkerHasNoBodyYetItsPlace) {
    auto loader = loaderOfFiles(level({{"player", {startMarker(1144, 1552)}}}));
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto marker = opened.level->findLayerObject("player", "player_coord");
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->body);
    EXPECT_FALSE(world.hasBody(marker->shown.get()));
    // The count goes further than the lookup above it: no body may exist in the world at all, not
    // even one tied to something other than the marker.
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(marker->shown->x, 1144);
    EXPECT_EQ(marker->shown->y, 1552);
    EXPECT_EQ(marker->shown->alpha, 1);
    // The kind is asserted before the cast, because static_cast to Rect does not check it and is
    // valid only for an object that really is one.
    ASSERT_EQ(marker->shown->kind(), engine::ObjectKind::Rect);
    auto& rect = static_cast<engine::Rect&>(*marker->shown);
    EXPECT_EQ(rect.contentWidth(), 48);
    EXPECT_EQ(rect.contentHeight(), 64);
    EXPECT_EQ(rect.fill, (engine::Color{1, 1, 1, 1}));
    // An alpha of 0 means that the outline does not show, whatever its colour.
    EXPECT_EQ(rect.stroke.a, 0);
}

TEST_F(LevelLoaderTest, WaypointsStayWhereTheyArePlacedInAWorldWithoutGravity) {
    // Gravity is set to a strong pull first; otherwise a loader that left it alone would pass too.
    // The waypoints are dynamic, so under it they would fall during the run below.
    world.setGravity(0, 600);  // switched off by the level
    auto loader = loaderOfFiles(level(
        {{"path", {image("p1", "point_png", 400, 300), image("p2", "point_png", 900, 300)}}}));
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    runFor(2000);
    for (auto& [name, x] : {std::pair{"p1", 400}, std::pair{"p2", 900}}) {
        auto waypoint = opened.level->findLayerObject("path", name);
        ASSERT_TRUE(waypoint && waypoint->body);
        EXPECT_EQ(waypoint->body->type, BodyType::Dynamic);
        EXPECT_TRUE(waypoint->body->isSensor);
        // Compared exactly, since with no force acting the positions must not drift even by a
        // rounding step.
        EXPECT_EQ(waypoint->shown->x, x);
        EXPECT_EQ(waypoint->shown->y, 300);
    }
}

TEST_F(LevelLoaderTest, LookupsStayWithinTheNamedLayer) {
    // "enemy" serves as both a layer name and an object name here, so a lookup that mixed the two
    // up or searched all the layers would show.
    auto loader = loaderOfFiles(level({{"objects", {image("finish", "box_png", 100, 100)}},
                                       {"enemy", {image("enemy", "box_png", 300, 100)}}}));
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    const Level& lvl = *opened.level;
    EXPECT_FALSE(lvl.findLayerObject("objects", "enemy"));
    EXPECT_FALSE(lvl.findLayerObject("enemy", "finish"));
    // An unknown layer gives an empty result like an unknown object does, and no exception.
    EXPECT_FALSE(lvl.findLayerObject("nowhere", "enemy"));
    auto enemy = lvl.findLayerObject("enemy", "enemy");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->layerName, "enemy");
    // Layer numbers start at 1, so "enemy", fourth in the fixed order, is layer 4 and the same
    // layer object as the lookup by name gives.
    EXPECT_EQ(lvl.layer(4), lvl.layer("enemy"));
    EXPECT_EQ(lvl.layer(4)->objects.front(), enemy);
    // The way back: from the display object to the level object that owns it.
    EXPECT_EQ(lvl.objectOf(enemy->shown.get()), enemy);
    // There are six layers, so 0 and 7 are the nearest numbers outside the range on either side.
    EXPECT_FALSE(lvl.layer(0));
    EXPECT_FALSE(lvl.layer(7));
}

TEST_F(LevelLoaderTest, ObjectsAreStackedInLayerOrderBetweenWhatCameBeforeAndAfter) {
    // Made before the level opens, as `after` is made once it is open; the level's objects must
    // land between the two on the stage.
    auto before = box("background", 0, 0, 10, 10);
    // Stored with the layers in another order than the fixed one.
    Json file = level({{"road", {image("road1", "box_png", 0, 0), image("road2", "box_png", 0, 0)}},
                       {"objects", {image("rock", "disc_png", 0, 0)}},
                       {"path", {image("p1", "point_png", 0, 0)}},
                       {"player", {startMarker(0, 0)}}});
    // Turning the layer list round makes the file's order disagree with the fixed one, so a loader
    // that simply followed the file would stack the player's marker below the road.
    std::reverse(file["layers"].begin(), file["layers"].end());
    auto loader = loaderOfFiles(file);
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto after = box("car", 0, 0, 10, 10);

    std::vector<std::string> stacked;
    // Children are listed bottom to top. Unnamed ones are left out, so only the objects whose
    // order matters here are compared.
    for (const auto& child : engine->stage().root().children())
        if (!child->name.empty()) stacked.push_back(child->name);
    EXPECT_THAT(stacked, ::testing::ElementsAre("scenes", "background", "road1", "road2", "rock",
                                                "p1", "player_coord", "car", "overlay"));
    // The layer number counts from 1 and kLayerOrder from 0, hence the shift by one. Numbers too
    // follow the fixed order and not the reversed file.
    for (int index = 1; index <= 6; ++index)
        EXPECT_EQ(opened.level->layer(index)->name, keys::kLayerOrder[index - 1]);
}

TEST_F(LevelLoaderTest, ObjectsGoIntoTheGroupTheRacePasses) {
    auto group = engine::Group::make();
    engine->stage().insert(group);
    auto loader = loaderOfFiles(level({{"road", {image("road1", "box_png", 10, 20)}}}));
    opened = loader.openLevel("level1", group);
    ASSERT_TRUE(opened) << opened.error;
    // One child in the group and the same display object as the level's own: it was put there
    // directly, with nothing wrapped around it.
    ASSERT_EQ(group->numChildren(), 1u);
    EXPECT_EQ(group->children().front(), opened.level->findLayerObject("road", "road1")->shown);
}

TEST_F(LevelLoaderTest, RotatedStillImagesAreMarkedForCachedTurning) {
    // Covers the rule from three sides: turned with a body that is not dynamic, not turned, and
    // turned but dynamic. Only the first may be marked.
    auto loader = loaderOfFiles(level(
        {{"road", {image("turned", "box_png", 0, 0, 42), image("upright", "box_png", 0, 0, 0)}},
         {"path", {image("p1", "point_png", 0, 0, 30)}}}));
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto staticRotation = [&](const char* layer, const char* name) {
        auto object = opened.level->findLayerObject(layer, name);
        // The cast is unchecked and relies on these names belonging to image objects; a start
        // marker, which is a Rect, must not be asked for here.
        return static_cast<engine::Image&>(*object->shown).staticRotation;
    };
    EXPECT_TRUE(staticRotation("road", "turned"));
    EXPECT_FALSE(staticRotation("road", "upright"));
    EXPECT_FALSE(staticRotation("path", "p1"));  // a dynamic body, moved by the race
    // The mark does not replace the angle, which stays on the object as the file gives it.
    EXPECT_EQ(opened.level->findLayerObject("road", "turned")->shown->rotation, 42);
}

TEST_F(LevelLoaderTest, WorldSettingsAreAppliedAndOutliveTheLevel) {
    // A gravity other than zero beforehand shows two things at the end: that the level switched it
    // off, and that closing does not bring the earlier value back.
    world.setGravity(0, 600);
    Json file = level(
        {{"road", {image("road1", "box_png", 0, 0)}}, {"path", {image("p1", "point_png", 0, 0)}}});
    file["backgroundColor"] = {105 / 255.0, 105 / 255.0, 105 / 255.0};
    auto loader = loaderOfFiles(file);
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(world.bodyCount(), 2u);
    // Taken while the level is open, so it includes the level's two objects; after closing, the
    // count must be lower by exactly those two.
    size_t shownWithLevel = engine->stage().root().numChildren();

    opened.level->closeLevel();
    // The Level object itself is still held through `opened` after closing. Its lookups must then
    // answer with nothing, not with objects already taken off the stage.
    EXPECT_TRUE(opened.level->closed());
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(engine->stage().root().numChildren(), shownWithLevel - 2);
    EXPECT_FALSE(opened.level->layer(1));
    EXPECT_FALSE(opened.level->findLayerObject("road", "road1"));

    // From here on the level is closed, and what is checked is the state left in the world and on
    // the stage.
    EXPECT_EQ(world.gravity().x, 0);
    EXPECT_EQ(world.gravity().y, 0);
    EXPECT_EQ(world.iterations().position, 8);
    EXPECT_EQ(world.iterations().velocity, 3);
    EXPECT_FLOAT_EQ(engine->stage().background.r, 105 / 255.0f);
    EXPECT_FLOAT_EQ(engine->stage().background.b, 105 / 255.0f);
    // New objects are still anchored at their centres.
    EXPECT_EQ(engine::Rect::make(10, 10)->anchorX, 0.5f);
    opened.level->closeLevel();  // a second time does nothing
}

TEST_F(LevelLoaderTest, UnknownAssetOrUnloadableImageIsSkippedWithOneLineNamingIt) {
    // Two ways to fail between two good objects: "nothing_png" has no entry in the asset table,
    // while "ghost_png" has one whose image file cannot be loaded. The good object after them
    // shows that loading goes on past a failure.
    auto loader = loaderOfFiles(
        level({{"objects",
                {image("img_1", "box_png", 0, 0), image("img_2", "nothing_png", 0, 0),
                 image("img_3", "ghost_png", 0, 0), image("img_4", "box_png", 0, 0)}}}));
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    const Layer& objects = *opened.level->layer("objects");
    // The size is asserted because the two indexes below would otherwise read past the end.
    ASSERT_EQ(objects.objects.size(), 2u);
    EXPECT_EQ(objects.objects[0]->name, "img_1");
    EXPECT_EQ(objects.objects[1]->name, "img_4");
    EXPECT_FALSE(opened.level->findLayerObject("objects", "img_2"));
    EXPECT_FALSE(opened.level->findLayerObject("objects", "img_3"));
    // A skipped object leaves no body behind either, so only the two boxes count.
    EXPECT_EQ(world.bodyCount(), 2u);
    for (const char* skipped : {"img_2", "img_3"}) {
        // Counts the lines that mention the object, so both a silent skip and a repeated report
        // fail.
        auto lines = std::count_if(log.lines().begin(), log.lines().end(), [&](const auto& l) {
            return l.find(skipped) != std::string::npos;
        });
        EXPECT_EQ(lines, 1) << skipped;
    }
    // The lines also have to say what was wrong: the unknown asset's key in one case and the image
    // file's name in the other.
    EXPECT_TRUE(log.contains("nothing_png"));
    EXPECT_TRUE(log.contains("no_such_image.png"));
}

TEST_F(LevelLoaderTest, NameCannotReachOutsideTheLevelsFolder) {
    // The file exists, but only by a path through the folder's parent.
    auto loader = loaderOfFiles(level({}));
    // Goes up one folder and back down into the same one, so it leads to the very level1.json that
    // the plain name opens.
    std::string around = "../" + folder.filename().string() + "/level1";
    // Makes sure the path does lead to a file; without this the refusal below could simply mean
    // that nothing was found.
    ASSERT_TRUE(fs::exists(folder / (around + ".json")));
    opened = loader.openLevel(around);
    EXPECT_FALSE(opened);
    EXPECT_THAT(opened.error, HasSubstr(around));
    // The loader is not spoilt by the refused name and still opens the plain one.
    EXPECT_TRUE(loader.openLevel("level1"));
}

// The texts of the two files, the name to open, and the fragments that the error has to contain,
// each of them looked for separately and in no set order.
struct BrokenCase {
    std::string name;
    std::string levelText;   // level1.json; empty for none
    std::string assetsText;  // assets.json; empty for the usual table
    std::string levelName;
    std::vector<std::string> errorSays;
};
void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class BrokenLevels : public LevelLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLevels, GiveAClearErrorAndShowNothing) {
    const BrokenCase& c = GetParam();
    // The files are written as raw text, since some cases are not valid JSON. With an empty
    // levelText no level1.json is written by this test.
    write("assets.json", c.assetsText.empty() ? assets().dump() : c.assetsText);
    if (!c.levelText.empty()) write("level1.json", c.levelText);
    // Measured before loading, so that a level that fails halfway and leaves objects on the stage
    // is noticed.
    size_t shownBefore = engine->stage().root().numChildren();
    LevelLoader loader(*engine, world, folder);
    opened = loader.openLevel(c.levelName);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(opened.level);
    for (const std::string& part : c.errorSays) EXPECT_THAT(opened.error, HasSubstr(part));
    // The error handed back must also appear in the log, word for word.
    EXPECT_TRUE(log.contains(opened.error));
    EXPECT_EQ(engine->stage().root().numChildren(), shownBefore);
    EXPECT_EQ(world.bodyCount(), 0u);
    // Runs on after the failure, so anything left half made would have to survive two frames of
    // the engine.
    runFrames(2);
}

// Starts from a level with the six layers, all of them empty, and applies one change, so that a
// case fails for that change alone. The layers follow kLayerOrder, which is why the cases can use
// fixed indexes: 1 for road, 2 for objects, 3 for enemy, 4 for path and 5 for player.
std::string levelWith(const std::function<void(Json&)>& change) {
    Json file = {{"name", "level1"}, {"layers", Json::array()}};
    for (std::string_view name : keys::kLayerOrder)
        file["layers"].push_back({{"name", name}, {"objects", Json::array()}});
    change(file);
    return file.dump();
}

// The level faults pair a broken level with the usual asset table, and the table faults pair a
// broken table with an empty but sound level. In the last case three numbers cannot be split into
// x and y pairs; no object uses that asset, so the table has to be checked even for unused
// entries.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenLevels,
    ::testing::Values(
        BrokenCase{"UnknownName", "", "", "level9", {"level9"}},
        BrokenCase{"NotJson",
                   "{\"name\": \"level1\", \"layers\": [",
                   "",
                   "level1",
                   {"level1.json", "not valid JSON"}},
        BrokenCase{"LacksALayer",
                   levelWith([](Json& f) { f["layers"].erase(f["layers"].begin() + 4); }),
                   "",
                   "level1",
                   {"level1.json", "lacks the layer \"path\""}},
        BrokenCase{"NoLayers",
                   levelWith([](Json& f) { f.erase("layers"); }),
                   "",
                   "level1",
                   {"level1.json", "layers"}},
        BrokenCase{"UnknownLayer",
                   levelWith([](Json& f) {
                       // All six known layers are still there, so only the extra one can be the
                       // reason for the refusal.
                       f["layers"].push_back({{"name", "sky"}, {"objects", Json::array()}});
                   }),
                   "",
                   "level1",
                   {"level1.json", "\"sky\""}},
        BrokenCase{"PositionNotANumber",
                   levelWith([](Json& f) {
                       // The object sits in the road layer and its "x" is a string. The error has
                       // to lead the reader there by file, layer, object and field.
                       f["layers"][1]["objects"] = Json::array(
                           {Json{{"name", "img_7"}, {"objType", "image"}, {"x", "left"}}});
                   }),
                   "",
                   "level1",
                   {"level1.json", "\"road\"", "img_7", "\"x\""}},
        BrokenCase{"UnknownObjectKind",
                   levelWith([](Json& f) {
                       // The name and the kind are all this object has, so the kind must be judged
                       // before any other field is missed.
                       f["layers"][2]["objects"] =
                           Json::array({Json{{"name", "img_8"}, {"objType", "circle"}}});
                   }),
                   "",
                   "level1",
                   {"level1.json", "img_8", "circle"}},
        BrokenCase{"AssetTableNotJson",
                   levelWith([](Json&) {}),
                   "[1, 2",
                   "level1",
                   {"assets.json", "not valid JSON"}},
        BrokenCase{"ShapeWithOddCoordinates",
                   levelWith([](Json&) {}),
                   R"({"bad_png": {"file": "obst4.png", "width": 10, "height": 10,
                       "physics": {"isEnabled": true, "shapes": [{"shape": [1, 2, 3]}]}}})",
                   "level1",
                   {"assets.json", "bad_png", "odd"}}),
    [](const auto& info) { return info.param.name; });

// The five tracks as built. Expected counts are the track catalogue's.
struct TrackCase {
    // The counts are those of the three layers that differ from track to track; the enemy and
    // player layers hold one object each on every track, and the first layer none.
    std::string level;
    size_t road, objects, path;
    int clearGrey;  // of 255
};
void PrintTo(const TrackCase& c, std::ostream* out) {
    *out << c.level;
}

// Loads from the built assets instead of the folder of small files that the other tests write.
class BuiltTracks : public LevelLoaderTest {
  protected:
    LevelLoader builtLoader() {
        return LevelLoader(*engine, world, fs::path(SKIDLINE_TEST_ASSETS) / "levels");
    }
};

class TrackCatalogue : public BuiltTracks, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(TrackCatalogue, LoadWithTheirCountsAndWorldSettings) {
    const TrackCase& c = GetParam();
    // Set so that the zero expected further down has to come from the level.
    world.setGravity(0, 600);
    auto loader = builtLoader();
    opened = loader.openLevel(c.level);
    ASSERT_TRUE(opened) << opened.error;
    const Level& lvl = *opened.level;
    EXPECT_EQ(lvl.name(), c.level);
    // Asserted, because the loop below reads the layers through their numbers without checking for
    // an empty result.
    ASSERT_EQ(lvl.layerCount(), 6);
    std::vector<size_t> counts;
    for (int index = 1; index <= 6; ++index) counts.push_back(lvl.layer(index)->objects.size());
    EXPECT_THAT(counts, ::testing::ElementsAre(0u, c.road, c.objects, 1u, c.path, 1u));
    // For level1 this is 56 + 102 + 1 + 41 + 1 = 201 objects, hence 200 bodies.
    size_t total = c.road + c.objects + 1 + c.path + 1;
    EXPECT_EQ(world.bodyCount(), total - 1);  // all but the start marker
    // An unknown asset or image does not make loading fail, it only leaves a line in the log, so a
    // successful opening alone would not show that every object was made.
    EXPECT_FALSE(log.contains("skipped"));

    // Waypoint names count from p1 while the vector counts from 0. The order in the layer matters
    // here, not just that each name exists.
    for (int k = 1; k <= static_cast<int>(c.path); ++k)
        EXPECT_EQ(lvl.layer("path")->objects[k - 1]->name, fmt::format("p{}", k));
    for (const char* marker : {"finish", "blockade", "unlock"})
        EXPECT_TRUE(lvl.findLayerObject("objects", marker)) << marker;
    EXPECT_TRUE(lvl.findLayerObject("enemy", "enemy"));
    EXPECT_TRUE(lvl.findLayerObject("player", "player_coord"));
    EXPECT_FALSE(lvl.findLayerObject("objects", "enemy"));

    EXPECT_FLOAT_EQ(engine->stage().background.g, c.clearGrey / 255.0f);
    EXPECT_EQ(world.gravity().y, 0);
    EXPECT_EQ(world.iterations().position, 8);
    EXPECT_EQ(world.iterations().velocity, 3);
    EXPECT_EQ(lvl.canvasWidth, 11000);
    EXPECT_EQ(lvl.canvasHeight, 10000);
    EXPECT_FALSE(lvl.parallaxEnabled);

    // Left alone, nothing of the level moves: waypoints and the opponent are dynamic but
    // nothing pushes them.
    auto p1 = lvl.findLayerObject("path", "p1");
    auto enemy = lvl.findLayerObject("enemy", "enemy");
    // Copied as numbers before the run, since the display objects themselves are what might move.
    float p1x = p1->shown->x, p1y = p1->shown->y, ex = enemy->shown->x, ey = enemy->shown->y;
    runFor(1000);
    EXPECT_EQ(p1->shown->x, p1x);
    EXPECT_EQ(p1->shown->y, p1y);
    EXPECT_EQ(enemy->shown->x, ex);
    EXPECT_EQ(enemy->shown->y, ey);

    // Turned pieces and obstacles are marked as never turning again; the moving things are not.
    int turned = 0;
    // Layers 2 to 5 are road, objects, enemy and path. The first is empty, and the player layer
    // holds the start marker, a rectangle that would fail the check for an image.
    for (int index = 2; index <= 5; ++index)
        for (const auto& object : lvl.layer(index)->objects) {
            ASSERT_EQ(object->shown->kind(), engine::ObjectKind::Image) << object->name;
            auto& image = static_cast<engine::Image&>(*object->shown);
            // Objects without a body count as not moving, and the test for `body` has to come
            // first so that its type is not read through a null pointer.
            bool moving = object->body && object->body->type == BodyType::Dynamic;
            // The angle is cut to whole degrees and full turns are dropped, so 360 counts as
            // upright and so does 0.5, while -90 leaves -90 and counts as turned.
            bool isTurned = static_cast<int>(object->shown->rotation) % 360 != 0;
            EXPECT_EQ(image.staticRotation, isTurned && !moving) << object->name;
            if (isTurned) ++turned;
        }
    // If no piece were turned, the comparison above would pass with the mark never set.
    EXPECT_GT(turned, 0);

    opened.level->closeLevel();
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_EQ(world.iterations().position, 8);
}

// Each row gives the road, obstacle and waypoint counts and then the grey of the background. A
// track that gains or loses a piece needs its row changed too.
INSTANTIATE_TEST_SUITE_P(Catalogue, TrackCatalogue,
                         ::testing::Values(TrackCase{"level1", 56, 102, 41, 105},
                                           TrackCase{"level2", 51, 115, 30, 192},
                                           TrackCase{"level3", 49, 110, 32, 192},
                                           TrackCase{"level4", 64, 122, 33, 192},
                                           TrackCase{"level5", 40, 66, 23, 192}),
                         [](const auto& info) { return info.param.level; });

// The same size and reach as in the first test of the suite, but taken from the real level and
// asset files. Around its centre at 982, 2080 the bar covers 36 to 1928 across and 2040 to 2120
// down.
TEST_F(BuiltTracks, TrackOneBlockadeShowsAndStopsAt1892By80) {
    auto loader = builtLoader();
    opened = loader.openLevel("level1");
    ASSERT_TRUE(opened) << opened.error;
    auto blockade = opened.level->findLayerObject("objects", "blockade");
    ASSERT_TRUE(blockade);
    EXPECT_FLOAT_EQ(blockade->shown->contentWidth(), 1892);
    EXPECT_FLOAT_EQ(blockade->shown->contentHeight(), 80);
    EXPECT_EQ(blockade->shown->x, 982);
    EXPECT_EQ(blockade->shown->y, 2080);
    ASSERT_TRUE(blockade->body);
    // A sensor would report the touches below and still let the car through, so being solid is
    // checked separately.
    EXPECT_FALSE(blockade->body->isSensor);
    // The player's car has the default filter; the blockade's body is 946 to each side and
    // 40 up and down of its centre.
    for (auto [dx, dy, inside] : {std::tuple{944.f, 0.f, true}, std::tuple{-944.f, 0.f, true},
                                  std::tuple{0.f, 38.f, true}, std::tuple{0.f, -38.f, true},
                                  std::tuple{949.f, 0.f, false}, std::tuple{0.f, 42.f, false}})
        EXPECT_EQ(touchesAt(blockade, 982 + dx, 2080 + dy), inside) << dx << ", " << dy;
}

}  // namespace
}  // namespace skidline::tracks

namespace skidline::tracks {
namespace {

// A level whose "objects" layer holds one obstacle with `field` set to `value`.
std::string obstacleWith(const std::string& field, Json value) {
    // The obstacle is complete and valid before the change, so the field set last is the only
    // fault. The assignment replaces a field already there, such as "x", or adds one, such as
    // "anchorX". `value` is captured by reference and moved from, which works because levelWith
    // calls the change once.
    return levelWith([&](Json& f) {
        Json object = {{"name", "img_9"}, {"objType", "image"}, {"assetName", "box_png"}, {"x", 10},
                       {"y", 10},         {"rotation", 0}};
        object[field] = std::move(value);
        f["layers"][2]["objects"] = Json::array({object});
    });
}

// A level whose layer `layer` holds only the marker `name` with `field` set to `value`.
std::string markerWith(int layer, const std::string& name, const std::string& field, Json value) {
    // Here `layer` is the index in the file's list, counted from 0: 3 for enemy, 4 for path, 5 for
    // player. It is one less than the number that Level::layer takes.
    return levelWith([&](Json& f) {
        Json object = {{"name", name}, {"objType", "image"}, {"assetName", "point_png"}};
        // The start marker is a rectangle and has no asset. The whole object is replaced, so this
        // has to come before the field is set, or the field would be lost.
        if (name == "player_coord") object = {{"name", name}, {"objType", "rectangle"}};
        object[field] = std::move(value);
        f["layers"][layer]["objects"] = Json::array({object});
    });
}

// A table with a single asset that is sound apart from `file`, so the error can only be about the
// file name.
std::string assetsWithFile(const std::string& file) {
    return Json{{"box_png", {{"file", file}, {"width", 10}, {"height", 10}}}}.dump();
}

// The vertices are x and y in turn: {0, 0, 10, 0, 10, 200000} is a triangle whose third corner
// lies 200000 down. Its cases use a level without objects, so the outline must be refused while
// the table is read and not when a body is made from it.
std::string outline(std::vector<double> vertices) {
    return Json{
        {"bad_png",
         {{"file", "obst4.png"},
          {"width", 10},
          {"height", 10},
          {"physics", {{"isEnabled", true}, {"shapes", Json::array({{{"shape", vertices}}})}}}}}}
        .dump();
}

// Numbers past what any track holds would break the physics (a body at 1e300 trips its
// checks, an outline of 1e30 never settles): refused with the file, object and field named.
INSTANTIATE_TEST_SUITE_P(
    Bounds, BrokenLevels,
    ::testing::Values(BrokenCase{"ObstacleFarAway",
                                 obstacleWith("x", 1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "\"objects\"", "img_9", "\"x\"", "outside"}},
                      BrokenCase{"ObstacleFarUp",
                                 obstacleWith("y", -1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "img_9", "\"y\""}},
                      BrokenCase{"ObstacleTurnedTooFar",
                                 obstacleWith("rotation", -1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "img_9", "\"rotation\""}},
                      BrokenCase{"ObstacleScaledToNothing",
                                 obstacleWith("xScale", 0),
                                 "",
                                 "level1",
                                 {"level1.json", "img_9", "\"xScale\""}},
                      BrokenCase{"ObstacleScaledHuge",
                                 obstacleWith("yScale", 1e30),
                                 "",
                                 "level1",
                                 {"level1.json", "img_9", "\"yScale\""}},
                      BrokenCase{"ObstacleNegativeWidth",
                                 obstacleWith("width", -5),
                                 "",
                                 "level1",
                                 {"level1.json", "img_9", "\"width\""}},
                      BrokenCase{"StartMarkerFarAway",
                                 markerWith(5, "player_coord", "x", 1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "\"player\"", "player_coord", "\"x\""}},
                      BrokenCase{"StartMarkerHuge",
                                 markerWith(5, "player_coord", "height", 1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "player_coord", "\"height\""}},
                      BrokenCase{"OpponentFarAway",
                                 markerWith(3, "enemy", "x", 1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "\"enemy\"", "enemy", "\"x\""}},
                      BrokenCase{"WaypointFarAway",
                                 markerWith(4, "p1", "y", 1e300),
                                 "",
                                 "level1",
                                 {"level1.json", "\"path\"", "p1", "\"y\""}},
                      BrokenCase{"AnchorOffTheObject",
                                 obstacleWith("anchorX", 7),
                                 "",
                                 "level1",
                                 {"level1.json", "img_9", "\"anchorX\""}},
                      BrokenCase{"CrushingGravity",
                                 levelWith([](Json& f) {
                                     // A braced list that starts with a number becomes a JSON
                                     // array, here the x and y of gravity.
                                     f["gravity"] = {0, 1e30};
                                 }),
                                 "",
                                 "level1",
                                 {"level1.json", "\"gravity\""}},
                      BrokenCase{"OutlineOfHugeNumbers",
                                 levelWith([](Json&) {}),
                                 outline({-1e30, -1e30, 1e30, -1e30, 1e30, 1e30}),
                                 "level1",
                                 {"assets.json", "bad_png", "\"shape\"", "outside"}},
                      BrokenCase{"OutlineFarOff",
                                 levelWith([](Json&) {}),
                                 outline({0, 0, 10, 0, 10, 200000}),
                                 "level1",
                                 {"assets.json", "bad_png", "\"shape\""}},
                      BrokenCase{
                          "AssetSizeHuge",
                          levelWith([](Json&) {}),
                          R"({"box_png": {"file": "obst4.png", "width": 1e300, "height": 10}})",
                          "level1",
                          {"assets.json", "box_png", "\"width\""}},
                      BrokenCase{"AssetFileClimbingOut",
                                 levelWith([](Json&) {}),
                                 assetsWithFile("../../../../etc/passwd"),
                                 "level1",
                                 {"assets.json", "box_png", "not a plain file name"}},
                      BrokenCase{"AssetFileAbsolute",
                                 levelWith([](Json&) {}),
                                 assetsWithFile("/etc/passwd"),
                                 "level1",
                                 {"assets.json", "box_png", "not a plain file name"}},
                      BrokenCase{"AssetFileInASubfolder",
                                 levelWith([](Json&) {}),
                                 assetsWithFile("chars/a.png"),
                                 "level1",
                                 {"assets.json", "box_png", "not a plain file name"}},
                      BrokenCase{"AssetFileHidden",
                                 levelWith([](Json&) {}),
                                 assetsWithFile(".."),
                                 "level1",
                                 {"assets.json", "box_png", "not a plain file name"}}),
    [](const auto& info) { return info.param.name; });

// What a race needs of a level, checked on track 1 as built with one thing taken away or
// spoilt. Each would start a race that never ends.
struct LackCase {
    // `spoil` edits the parsed level and asset table in place before they are written out; `says`
    // is a fragment of the complaint expected from the check.
    std::string name;
    std::function<void(Json& level, Json& assets)> spoil;
    std::string says;
};
void PrintTo(const LackCase& c, std::ostream* out) {
    *out << c.name;
}

// The object list of the named layer in a level file.
Json& layer(Json& level, const std::string& name) {
    for (Json& layer : level["layers"])
        if (layer["name"] == name) return layer["objects"];
    throw std::runtime_error("no layer " + name);
}

void removeObject(Json& level, const std::string& layerName, const std::string& name) {
    Json& objects = layer(level, layerName);
    // Goes from the last index down, because erasing moves the later entries forward and a forward
    // walk would skip one. The test before the decrement also handles an empty list, where an
    // unsigned index could not go below 0.
    for (size_t i = objects.size(); i-- > 0;)
        if (objects[i]["name"] == name) objects.erase(i);
}

class RaceNeeds : public LevelLoaderTest, public ::testing::WithParamInterface<LackCase> {
  protected:
    static Json readJson(const fs::path& file) {
        // A file that cannot be opened gives the parser nothing to read, and it throws, so the
        // test fails instead of going on with an empty level.
        std::ifstream in(file);
        return Json::parse(in);
    }
    // Track 1's files with `spoil` applied, loaded.
    void openSpoilt(const std::function<void(Json&, Json&)>& spoil) {
        // The built files are only read. The spoilt copies go to the test's own folder, so the
        // other tests still see the tracks as built.
        const fs::path built = fs::path(SKIDLINE_TEST_ASSETS) / "levels";
        Json level = readJson(built / "level1.json");
        Json assetTable = readJson(built / "assets.json");
        spoil(level, assetTable);
        write("level1.json", level.dump());
        write("assets.json", assetTable.dump());
        // The loader ends with this function while the level lives on in `opened`, where the tests
        // look at it.
        LevelLoader loader(*engine, world, folder);
        opened = loader.openLevel("level1");
    }
};

TEST_P(RaceNeeds, AreCheckedBeforeTheRace) {
    openSpoilt(GetParam().spoil);
    // The spoilt level still has to load: the loader accepts these files, and finding what a race
    // lacks is left to whatARaceLacks, which can only be asked once a level is open.
    ASSERT_TRUE(opened) << opened.error;
    const std::string lack = whatARaceLacks(*opened.level);
    // The complaint starts with the level's name, so it can be shown or logged as it is.
    EXPECT_THAT(lack, ::testing::StartsWith("level level1: "));
    EXPECT_THAT(lack, HasSubstr(GetParam().says));
}

TEST_F(RaceNeeds, EveryBuiltTrackHasThem) {
    for (int track = 1; track <= 5; ++track) {
        LevelLoader loader(*engine, world, fs::path(SKIDLINE_TEST_ASSETS) / "levels");
        opened = loader.openLevel("level" + std::to_string(track));
        ASSERT_TRUE(opened) << opened.error;
        // An empty string means that nothing is lacking; comparing with it prints the complaint
        // when a track fails.
        EXPECT_EQ(whatARaceLacks(*opened.level), "");
        // Closed before the next one opens, so the five tracks never share the world or the stage.
        opened.level->closeLevel();
    }
}

// Some complaints come about indirectly. Renaming the fifth waypoint to "p500" keeps their number
// but leaves a gap at "p5". With the waypoint image missing, the loader skips the waypoints one by
// one and the path layer ends up empty. The last three spoil the shared asset record, so the level
// file stays as built.
INSTANTIATE_TEST_SUITE_P(
    Lacks, RaceNeeds,
    ::testing::Values(
        LackCase{"NoFinish", [](Json& l, Json&) { removeObject(l, "objects", "finish"); },
                 "no \"finish\""},
        LackCase{"NoUnlock", [](Json& l, Json&) { removeObject(l, "objects", "unlock"); },
                 "no \"unlock\""},
        LackCase{"NoStartMarker",
                 [](Json& l, Json&) {
                     // A renamed copy of the opponent is added before the marker is taken out, so
                     // the player layer is not empty. Otherwise the complaint could be about an
                     // empty layer and not about the missing marker. Index 1 is the copy, because
                     // the layer held one object before.
                     layer(l, "player").push_back(layer(l, "enemy")[0]);
                     layer(l, "player")[1]["name"] = "img_999";
                     removeObject(l, "player", "player_coord");
                 },
                 "no \"player_coord\""},
        LackCase{"NoOpponent", [](Json& l, Json&) { layer(l, "enemy")[0]["name"] = "img_998"; },
                 "no \"enemy\""},
        LackCase{"TwoWaypoints",
                 [](Json& l, Json&) {
                     // Keeps p1 and p2 and drops the rest, one short of the three that are needed.
                     Json& path = layer(l, "path");
                     path.erase(path.begin() + 2, path.end());
                 },
                 "2 waypoints, fewer than 3"},
        LackCase{"WaypointsAtOneSpot",
                 [](Json& l, Json&) {
                     // Their number and names stay right, so only the places can be complained
                     // about.
                     for (Json& point : layer(l, "path")) {
                         point["x"] = 500;
                         point["y"] = 500;
                     }
                 },
                 "all at one spot"},
        LackCase{"AGapInTheWaypointNames",
                 [](Json& l, Json&) { layer(l, "path")[4]["name"] = "p500"; }, "no \"p5\""},
        LackCase{"EmptyRoad", [](Json& l, Json&) { layer(l, "road") = Json::array(); },
                 "layer \"road\" is empty"},
        LackCase{"EmptyPath", [](Json& l, Json&) { layer(l, "path") = Json::array(); },
                 "layer \"path\" is empty"},
        LackCase{"UnnamedObject", [](Json& l, Json&) { layer(l, "objects")[0].erase("name"); },
                 "object 1 of layer \"objects\" has no name"},
        LackCase{"Gravity",
                 [](Json& l, Json&) {
                     // A pull of 30 is small enough for the loader to accept, unlike the 1e30
                     // among the broken levels, so it is left to the race check to object.
                     l["gravity"] = {0, 30};
                 },
                 "gravity"},
        LackCase{"WaypointImageMissing",
                 [](Json&, Json& a) { a["point_png"]["file"] = "no_such_point.png"; },
                 "layer \"path\" is empty"},
        LackCase{"SolidWaypoints",
                 [](Json&, Json& a) { a["point_png"]["physics"]["isSensor"] = false; },
                 "\"p1\" is solid"},
        LackCase{"SolidFinish",
                 [](Json&, Json& a) { a["finish_png"]["physics"]["isSensor"] = false; },
                 "\"finish\" is solid"},
        LackCase{"FinishWithoutBody",
                 [](Json&, Json& a) { a["finish_png"]["physics"]["isEnabled"] = false; },
                 "\"finish\" has no body"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace skidline::tracks
