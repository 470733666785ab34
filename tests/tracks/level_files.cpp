/*
 * Reads the committed asset table and level files of the source tree into plain structs for the
 * track checks. The two entry points, readAssets and readLevel, build a path under levelsDir,
 * parse it with readJson and copy the fields record by record, keeping each asset's, object's and
 * level's JSON in `raw` beside the typed values. Required fields are fetched with at() and get(),
 * so a missing one or one of an unfit type throws and fails the check instead of becoming a
 * default. The lookups on LevelFile search the parsed layers by name and throw as well.
 */
#include "tracks/level_files.h"

#include <fstream>
#include <stdexcept>

#include "tracks/level_keys.h"

namespace skidline::tracks::testing {
namespace {

using nlohmann::json;

std::string key(std::string_view k) {
    return std::string(k);
}

Object readObject(const json& j) {
    Object o;
    o.raw = j;
    o.name = j.at(key(keys::kName)).get<std::string>();
    o.objType = j.at(key(keys::kObjType)).get<std::string>();
    o.assetName = j.at(key(keys::kAssetName)).get<std::string>();
    o.width = j.at(key(keys::kWidth)).get<int>();
    o.height = j.at(key(keys::kHeight)).get<int>();
    o.x = j.at(key(keys::kX)).get<double>();
    o.y = j.at(key(keys::kY)).get<double>();
    // The scales are the only optional fields of an object; left out, they mean full size.
    o.xScale = j.value(key(keys::kXScale), 1.0);
    o.yScale = j.value(key(keys::kYScale), 1.0);
    o.rotation = j.at(key(keys::kRotation)).get<double>();
    return o;
}

}  // namespace

// Gives the first layer of that name, as a reference into `layers` that lasts only while this
// LevelFile and its vector stay unchanged.
const Layer& LevelFile::layer(const std::string& name) const {
    for (auto& l : layers)
        if (l.name == name) return l;
    throw std::runtime_error("no layer " + name);
}

// An unknown layer throws from layer() with its own message before any object is compared.
const Object& LevelFile::object(const std::string& layerName, const std::string& name) const {
    for (auto& o : layer(layerName).objects)
        if (o.name == name) return o;
    throw std::runtime_error("no object " + name + " in layer " + layerName);
}

std::filesystem::path levelsDir() {
    return std::filesystem::path(SKIDLINE_SOURCE_DIR) / "assets" / "levels";
}

json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    // Malformed text throws nlohmann's parse_error, which does not name the file as the error
    // above does.
    return json::parse(in);
}

// Every field is required even when the body is disabled, and each shape needs both vertices and
// radius whatever its kind.
Physics readPhysics(const json& r) {
    Physics p;
    p.enabled = r.at(key(keys::kIsEnabled)).get<bool>();
    p.source = r.at(key(keys::kSource)).get<std::string>();
    p.bodyType = r.at(key(keys::kBodyType)).get<std::string>();
    p.fixedRotation = r.at(key(keys::kIsFixedRotation)).get<bool>();
    p.sleepingAllowed = r.at(key(keys::kIsSleepingAllowed)).get<bool>();
    p.sensor = r.at(key(keys::kIsSensor)).get<bool>();
    p.bullet = r.at(key(keys::kIsBullet)).get<bool>();
    for (auto& s : r.at(key(keys::kShapes))) {
        Shape shape;
        shape.kind = s.at(key(keys::kBodyShape)).get<std::string>();
        shape.vertices = s.at(key(keys::kShape)).get<std::vector<double>>();
        shape.radius = s.at(key(keys::kRadius)).get<double>();
        shape.density = s.at(key(keys::kDensity)).get<double>();
        shape.friction = s.at(key(keys::kFriction)).get<double>();
        shape.bounce = s.at(key(keys::kBounce)).get<double>();
        shape.categoryBits = s.at(key(keys::kCategoryBits)).get<int>();
        shape.maskBits = s.at(key(keys::kMaskBits)).get<int>();
        shape.groupIndex = s.at(key(keys::kGroupIndex)).get<int>();
        p.shapes.push_back(shape);
    }
    return p;
}

std::map<std::string, Asset> readAssets() {
    std::map<std::string, Asset> assets;
    json table = readJson(levelsDir() / keys::kAssetsFile);
    for (auto& [k, v] : table.items()) {
        // This entry shares the table but is no asset, so it is passed over before asset fields
        // are asked of it.
        if (k == keys::kSpriteSheetData) continue;
        Asset a;
        a.key = k;
        a.raw = v;
        a.file = v.at(key(keys::kFile)).get<std::string>();
        a.name = v.at(key(keys::kName)).get<std::string>();
        a.width = v.at(key(keys::kWidth)).get<int>();
        a.height = v.at(key(keys::kHeight)).get<int>();
        a.physics = readPhysics(v.at(key(keys::kPhysics)));
        assets[k] = a;
    }
    return assets;
}

// Track numbers are not checked here; one without a file throws from readJson. Layers and objects
// keep the file's order.
LevelFile readLevel(int track) {
    std::string file = std::string(keys::kLevelFilePrefix) + std::to_string(track) +
                       std::string(keys::kLevelFileSuffix);
    LevelFile level;
    level.raw = readJson(levelsDir() / file);
    for (auto& l : level.raw.at(key(keys::kLayers))) {
        Layer layer;
        layer.name = l.at(key(keys::kName)).get<std::string>();
        for (auto& o : l.at(key(keys::kObjects))) layer.objects.push_back(readObject(o));
        level.layers.push_back(layer);
    }
    return level;
}

}  // namespace skidline::tracks::testing
