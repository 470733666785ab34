/*
 * Writes levels and the asset table as JSON text. The small functions each turn one record into an
 * ordered Json value, and levelText() and assetTableText() join those values by hand, because
 * dump() would put the whole document on one line or spread every field over its own. Keys come
 * out in the order in which they are assigned, so moving an assignment changes the files.
 */
#include "trackgen/level_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "trackgen/asset_table.h"
#include "tracks/level_keys.h"

namespace skidline::trackgen {
namespace {

namespace keys = tracks::keys;
using Json = nlohmann::ordered_json;

std::string k(std::string_view key) {
    return std::string(key);
}

// Whole numbers as integers, so 1 is written "1" rather than "1.0".
Json number(double v) {
    // The tolerance absorbs rounding noise, so 0.9999999999999 is written as 1 while 0.5 stays
    // 0.5. The upper limit keeps llround() well within the range of its result.
    if (std::abs(v - std::round(v)) < 1e-12 && std::abs(v) < 1e15) return Json(std::llround(v));
    return Json(v);
}

Json shapeJson(const ShapeRecord& s) {
    Json j;
    j[k(keys::kBodyShape)] = s.bodyShape;
    // Starts as an array because a default Json is null: a shape without vertices must give []
    // here.
    Json vertices = Json::array();
    for (double v : s.vertices) vertices.push_back(number(v));
    j[k(keys::kShape)] = vertices;
    j[k(keys::kRadius)] = number(s.radius);
    j[k(keys::kDensity)] = number(s.density);
    j[k(keys::kFriction)] = number(s.friction);
    j[k(keys::kBounce)] = number(s.bounce);
    j[k(keys::kCategoryBits)] = s.categoryBits;
    j[k(keys::kMaskBits)] = s.maskBits;
    j[k(keys::kGroupIndex)] = s.groupIndex;
    return j;
}

Json physicsJson(const PhysicsRecord& p) {
    Json j;
    j[k(keys::kIsEnabled)] = p.isEnabled;
    j[k(keys::kSource)] = p.source;
    j[k(keys::kBodyType)] = p.bodyType;
    j[k(keys::kIsFixedRotation)] = p.isFixedRotation;
    j[k(keys::kIsSleepingAllowed)] = p.isSleepingAllowed;
    j[k(keys::kIsSensor)] = p.isSensor;
    j[k(keys::kIsBullet)] = p.isBullet;
    Json shapes = Json::array();
    for (auto& s : p.shapes) shapes.push_back(shapeJson(s));
    j[k(keys::kShapes)] = shapes;
    return j;
}

// An image carries no physics in its own entry; bodies are written per asset by assetJson(). Only
// the rectangle, which has no asset, gets style, fill and physics entries here.
Json objectJson(const LevelObject& o) {
    Json j;
    j[k(keys::kName)] = o.name;
    j[k(keys::kObjType)] = k(o.rectangle ? keys::kObjTypeRectangle : keys::kObjTypeImage);
    j[k(keys::kClass)] = "";
    j[k(keys::kWidth)] = o.width;
    j[k(keys::kHeight)] = o.height;
    j[k(keys::kX)] = o.x;
    j[k(keys::kY)] = o.y;
    j[k(keys::kXScale)] = number(o.xScale);
    j[k(keys::kYScale)] = number(o.yScale);
    j[k(keys::kRotation)] = o.rotation;
    j[k(keys::kEnableDrag)] = false;
    j[k(keys::kReferencePoint)] = o.rectangle ? 1 : 0;
    j[k(keys::kAnchorX)] = 0.5;
    j[k(keys::kAnchorY)] = 0.5;
    j[k(keys::kAssetName)] = o.asset;
    if (o.rectangle) {
        // A white rectangle with an invisible outline, and no body of its own.
        Json style;
        style[k(keys::kCornerRadius)] = 0;
        style[k(keys::kStrokeWidth)] = 1;
        style[k(keys::kStrokeColorR)] = 1;
        style[k(keys::kStrokeColorG)] = 1;
        style[k(keys::kStrokeColorB)] = 1;
        style[k(keys::kStrokeColorA)] = 0;
        style[k(keys::kFillColorR)] = 1;
        style[k(keys::kFillColorG)] = 1;
        style[k(keys::kFillColorB)] = 1;
        style[k(keys::kFillColorA)] = 1;
        j[k(keys::kStyleProps)] = style;
        Json fill;
        fill[k(keys::kFillType)] = 0;
        fill[k(keys::kFillAssetName)] = "";
        fill[k(keys::kFillFrame)] = 0;
        j[k(keys::kFillProps)] = fill;
        // Fields not set here keep the defaults of PhysicsRecord, so the marker's entry has the
        // same keys as an asset's.
        PhysicsRecord none;
        none.isEnabled = false;
        none.source = k(keys::kSourceObject);
        j[k(keys::kPhysics)] = physicsJson(none);
    }
    return j;
}

Json assetJson(const AssetEntry& a) {
    Json j;
    j[k(keys::kFile)] = a.file;
    j[k(keys::kName)] = a.key;
    j[k(keys::kClass)] = "";
    j[k(keys::kAnchorX)] = 0.5;
    j[k(keys::kAnchorY)] = 0.5;
    j[k(keys::kWidth)] = a.width;
    j[k(keys::kHeight)] = a.height;
    j[k(keys::kFrame)] = 0;
    j[k(keys::kSpriteSheetName)] = "";
    j[k(keys::kFrameCount)] = 0;
    // An explicit empty array, since an untouched Json would be written as null.
    j[k(keys::kSequenceData)] = Json::array();
    Json info;
    info[k(keys::kSequenceDefault)] = "";
    info[k(keys::kSequencePlay)] = false;
    j[k(keys::kSequenceInfo)] = info;
    j[k(keys::kPhysics)] = physicsJson(a.physics);
    return j;
}

// Dumping the key as a Json string adds its quotes and escapes. The value is dumped without
// indentation, which keeps the entry on one line.
std::string line(std::string_view key, const Json& value) {
    return Json(std::string(key)).dump() + ": " + value.dump();
}

}  // namespace

// Needs level.track to be set, as composeLevel() does; the level's name and background grey are
// looked up through its number.
std::string levelText(const Level& level) {
    const TrackEntry& t = *level.track;
    const content::Track& shared = content::track(t.number);
    // Scales a 0 to 255 grey to the range 0 to 1, so 51 becomes 0.2, and the same value serves for
    // red, green and blue.
    double grey = shared.clearGrey / 255.0;
    std::string out = "{\n";
    out += line(keys::kName, shared.level) + ",\n";
    out += line(keys::kCanvasWidth, rules::kCanvasWidth) + ",\n";
    out += line(keys::kCanvasHeight, rules::kCanvasHeight) + ",\n";
    out += line(keys::kParallaxEnabled, false) + ",\n";
    out += line(keys::kBackgroundColor, Json::array({grey, grey, grey})) + ",\n";
    out += line(keys::kGravity, Json::array({number(rules::kGravityX), number(rules::kGravityY)})) +
           ",\n";
    out += line(keys::kPositionIterations, rules::kPositionIterations) + ",\n";
    out += line(keys::kVelocityIterations, rules::kVelocityIterations) + ",\n";
    out += Json(k(keys::kLayers)).dump() + ": [\n";
    // The index pairs each layer with its name in keys::kLayerOrder, so both must have the same
    // length and order.
    for (size_t i = 0; i < level.layers.size(); ++i) {
        const auto& objects = level.layers[i];
        out += "{" + line(keys::kName, k(keys::kLayerOrder[i])) + ", " +
               Json(k(keys::kObjects)).dump() + ": [";
        // The separator goes before each object, a bare line break for the first and a comma for
        // the rest, so no comma is left after the last one. An empty layer closes as []} on the
        // same line.
        for (size_t n = 0; n < objects.size(); ++n)
            out += (n == 0 ? "\n" : ",\n") + objectJson(objects[n]).dump();
        out += objects.empty() ? "]}" : "\n]}";
        // JSON allows no trailing comma, so the last layer gets only the line break.
        out += i + 1 < level.layers.size() ? ",\n" : "\n";
    }
    out += "]\n}\n";
    return out;
}

std::string assetTableText() {
    std::string out = "{\n";
    // Every asset line may end in a comma because the sprite sheet entry always follows, which
    // also keeps the text valid for an empty table.
    for (auto& a : assetTable()) out += line(a.key, assetJson(a)) + ",\n";
    out += line(keys::kSpriteSheetData, Json::object()) + "\n}\n";
    return out;
}

}  // namespace skidline::trackgen
