/*
 * Opens a level by name: reads its two files, sets the stage and the physics world, then builds
 * the shown objects and their bodies. Both files are read in full before anything is changed, so a
 * failed read leaves the stage and the world as they were. After that, single objects may still be
 * skipped with a log line while the level opens without them. The asset table moves into the Level
 * first, because createObject looks images and physics records up there.
 */
#include "tracks/level_loader.h"

#include "engine/physics/physics_world.h"
#include "tracks/body_from_record.h"
#include "tracks/level_file.h"
#include "tracks/level_keys.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace skidline::tracks {

namespace {

constexpr std::string_view kImagesFolder = "Images";
constexpr std::string_view kLevelsFolder = "levels";

// Levels are found by their plain name, so a name can never reach outside the levels folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// A shown object of the level and the physics record its body comes from; no object when it
// was skipped.
struct Made {
    engine::ObjectPtr shown;
    // Borrowed, not owned: it points into the object's record or into the asset table held by the
    // Level, so both must live until the body is made. Null means no record and so no body.
    const PhysicsRecord* physics = nullptr;
};

Made makeRectangle(const ObjectRecord& object, const std::string& levelName, engine::Log& log) {
    const RectangleStyle& style = object.style;
    auto rect = engine::Rect::make(object.width, object.height, std::max(style.cornerRadius, 0.0f));
    rect->strokeWidth = style.strokeWidth;
    rect->stroke = style.stroke;
    rect->fill = style.fill;
    if (style.fillType != 0)
        log.say("level {}: \"{}\" is filled with its colour: fill type {} is unused", levelName,
                object.name, style.fillType);
    // A rectangle has no asset to fall back on, so without a physics record of its own it is shown
    // but gets no body.
    return {rect, object.physics ? &*object.physics : nullptr};
}

Made makeImage(const ObjectRecord& object, const std::string& layerName, const Level& level,
               const std::string& levelName, engine::Resources& resources, engine::Log& log) {
    auto asset = level.assets().find(object.assetName);
    if (asset == level.assets().end()) {
        log.say("level {}: skipped \"{}\" of layer \"{}\": no asset \"{}\"", levelName, object.name,
                layerName, object.assetName);
        return {};
    }
    std::string file = fmt::format("{}/{}", kImagesFolder, asset->second.file);
    auto texture = resources.image(file);
    if (!texture) {
        log.say("level {}: skipped \"{}\" of layer \"{}\": image {} cannot be loaded", levelName,
                object.name, layerName, file);
        return {};
    }
    // The size comes from the asset and the object's scale, not from the object's own width and
    // height: an asset 200 wide at xScale 0.5 is shown 100 wide.
    auto image = engine::Image::make(texture, asset->second.width * object.xScale,
                                     asset->second.height * object.yScale);
    // The object's record replaces the asset's as a whole; the two are not merged field by field.
    // Both choices outlive this call, so their address can be returned.
    const PhysicsRecord& physics = object.physics ? *object.physics : asset->second.physics;
    // Pieces and obstacles never turn once placed; the cars and the waypoints (the dynamic
    // bodies) are moved by the race.
    bool turned = std::fmod(object.rotation, 360.0f) != 0;
    // fmod drops full turns: 720 leaves 0 and counts as unturned, while 450 leaves 90 and -90
    // stays -90, and both count as turned.
    image->staticRotation = turned && !physics.isDynamic;
    return {image, &physics};
}

}  // namespace

LevelLoader::LevelLoader(engine::Engine& engine, engine::physics::World& world,
                         std::filesystem::path levelsFolder)
    : engine_(engine), world_(world), levelsFolder_(std::move(levelsFolder)) {
    if (levelsFolder_.empty()) levelsFolder_ = engine_.resources().assetRoot() / kLevelsFolder;
}

OpenedLevel LevelLoader::openLevel(std::string_view levelName, const engine::GroupPtr& parent) {
    engine::Log& log = engine_.log();
    // Logs the error before moving it into the result, as the moved-from text could no longer be
    // relied on.
    auto failed = [&log](std::string error) {
        log.say("level: {}", error);
        return OpenedLevel{nullptr, std::move(error)};
    };

    std::string name(levelName);
    std::string fileName = name + std::string(keys::kLevelFileSuffix);
    std::error_code missing;
    if (!isPlainName(levelName) ||
        !std::filesystem::is_regular_file(levelsFolder_ / fileName, missing))
        return failed(fmt::format("no level named \"{}\" in {}", name, levelsFolder_.string()));

    auto assets = readAssetTable(levelsFolder_ / keys::kAssetsFile);
    if (!assets.value) return failed(assets.error);
    auto read = readLevelFile(levelsFolder_ / fileName);
    if (!read.value) return failed(read.error);
    const LevelRecord& record = *read.value;

    // World settings, in their order. New display objects are anchored at their centres
    // already, and neither the stage nor the physics world draws debug outlines.
    engine_.stage().background = record.world.background;
    // The table is moved out of the read result here, so from now on assets are found only through
    // the level.
    auto level = std::make_shared<Level>(world_, name, std::move(*assets.value));
    world_.setGravity(record.world.gravityX, record.world.gravityY);
    world_.setIterations(
        {.velocity = record.world.velocityIterations, .position = record.world.positionIterations});
    level->world = record.world;
    level->parallaxEnabled = false;

    // Follows the fixed layer order set by readLevel, whatever the file's own order, so the
    // objects of "relative" are inserted into the parent before those of "road".
    for (const LayerRecord& layer : record.layers) {
        level->addLayer(layer.name);
        for (const ObjectRecord& object : layer.objects)
            if (auto created = createObject(object, layer.name, *level, parent))
                level->addObject(std::move(created));
    }

    level->canvasWidth = record.canvasWidth;
    level->canvasHeight = record.canvasHeight;
    return {level, {}};
}

LevelObjectPtr LevelLoader::createObject(const ObjectRecord& object, const std::string& layerName,
                                         const Level& level, const engine::GroupPtr& parent) {
    engine::Log& log = engine_.log();
    Made made = object.isRectangle
                    ? makeRectangle(object, level.name(), log)
                    : makeImage(object, layerName, level, level.name(), engine_.resources(), log);
    if (!made.shown) return nullptr;

    engine::DisplayObject& shown = *made.shown;
    shown.name = object.name;
    shown.anchorX = object.anchorX;
    shown.anchorY = object.anchorY;
    shown.x = object.x;
    shown.y = object.y;
    shown.alpha = 1;
    shown.rotation = object.rotation;
    // Without a parent the object goes straight onto the stage, so a caller may pass null.
    if (parent)
        parent->insert(made.shown);
    else
        engine_.stage().insert(made.shown);

    auto created = std::make_shared<LevelObject>();
    created->shown = made.shown;
    created->name = object.name;
    created->className = object.className;
    created->assetName = object.assetName;
    // Placed first, so the body starts where the object stands.
    if (made.physics)
        if (auto body = bodyFromRecord(*made.physics, object.xScale, object.yScale))
            if (world_.addBody(made.shown, *body)) created->body = std::move(body);
    // A missing physics record, one that yields no body, or a body the world does not take leaves
    // created->body unset; the object is still returned and shown. The body is moved into it only
    // after addBody has used it.
    return created;
}

}  // namespace skidline::tracks
