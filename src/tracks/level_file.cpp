/*
 * Turns the asset table or a level's JSON into plain records, refusing the whole file at its first
 * fault. The public functions hand a reader to readFile, which parses the text, runs the reader
 * and turns what it throws into an error text. The readers work down from level to layer, object,
 * physics and shape, fetching fields through small typed helpers that apply fallbacks and limits.
 * The "where" text grows on the way down, so a Fault thrown deep inside already names its place.
 * Records hold copies, so nothing points into the parsed document afterwards.
 */
#include "tracks/level_file.h"

#include "tracks/level_keys.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace skidline::tracks {

namespace {

using Json = nlohmann::json;

// A fault at one place in a file. `where` tells the place; the reader adds the file's name.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Never returns, so callers need no value after it. An empty "where" stands for the top level of
// the file and leaves the text alone; otherwise "layer 2" and "is not a record" join into "layer
// 2: is not a record".
[[noreturn]] void fault(const std::string& where, std::string_view what) {
    throw Fault(where.empty() ? std::string(what) : fmt::format("{}: {}", where, what));
}

// A field set to JSON null counts as absent, so the typed helpers give it the fallback instead of
// a wrong-kind fault. The pointer leads into the record and is good only while the parsed document
// lives.
const Json* field(const Json& record, std::string_view name) {
    auto found = record.find(std::string(name));
    if (found == record.end() || found->is_null()) return nullptr;
    return &*found;
}

// Has to come before the fields are fetched: find() on a list or a number just reports no match,
// so a value of the wrong kind would otherwise pass as a record with all its fields absent.
void requireObject(const Json& record, const std::string& where) {
    if (!record.is_object()) fault(where, "is not a record");
}

// What a number of the level may be. Anything past these bounds is no track of ours and
// would break the physics (a body at 1e300 trips its checks, an outline of 1e30 never
// settles), so it is refused rather than clipped.
struct Range {
    float least, most;
};
constexpr float kFar = 100000;            // positions and lengths, level units
constexpr Range kPosition{-kFar, kFar};   // x, y, outline vertices
constexpr Range kLength{0, kFar};         // sizes, radii, corner radii
constexpr Range kAngle{-3600, 3600};      // degrees
constexpr Range kScale{0.001f, 100};      // a scale of 0 shows and collides nothing
constexpr Range kFraction{0, 1};          // anchors, colours
constexpr Range kMaterial{0, 10000};      // density, friction, bounce, damping
constexpr Range kGravity{-10000, 10000};  // content units per second squared
constexpr Range kStroke{0, 1000};

// Checked on the number as read, before a float could round a huge one to infinity unseen.
void checkRange(double value, std::string_view name, Range range, const std::string& where) {
    // Written as a negated test so that NaN fails it too.
    if (!(std::isfinite(value) && value >= range.least && value <= range.most))
        fault(where,
              fmt::format("\"{}\" is {}, outside {} to {}", name, value, range.least, range.most));
}

// Absent fields take the fallback; a field of the wrong kind, or out of its range, is a fault.
float number(const Json& record, std::string_view name, float fallback, Range range,
             const std::string& where) {
    const Json* value = field(record, name);
    if (!value) return fallback;
    if (!value->is_number()) fault(where, fmt::format("\"{}\" is not a number", name));
    const double read = value->get<double>();
    checkRange(read, name, range, where);
    return static_cast<float>(read);
}

int whole(const Json& record, std::string_view name, int fallback, int least, int most,
          const std::string& where) {
    const Json* value = field(record, name);
    if (!value) return fallback;
    // Goes by how the number is written: 8 passes, while 8.0 is parsed as a floating-point number
    // and refused.
    if (!value->is_number_integer())
        fault(where, fmt::format("\"{}\" is not a whole number", name));
    // Compared in the wider type before narrowing, since 5000000000 does not fit an int and a cast
    // done first could land inside the range.
    auto v = value->get<long long>();
    if (v < least || v > most)
        fault(where, fmt::format("\"{}\" is {}, outside {} to {}", name, v, least, most));
    return static_cast<int>(v);
}

bool flag(const Json& record, std::string_view name, const std::string& where) {
    const Json* value = field(record, name);
    if (!value) return false;
    if (!value->is_boolean()) fault(where, fmt::format("\"{}\" is not true or false", name));
    return value->get<bool>();
}

std::string text(const Json& record, std::string_view name, const std::string& where) {
    const Json* value = field(record, name);
    if (!value) return {};
    if (!value->is_string()) fault(where, fmt::format("\"{}\" is not a text", name));
    return value->get<std::string>();
}

// Returns a reference, so the absent case needs an array that outlives the call, the shared static
// one. Otherwise the result refers into the record itself. An absent list thus reads as a list
// without items.
const Json& list(const Json& record, std::string_view name, const std::string& where) {
    static const Json empty = Json::array();
    const Json* value = field(record, name);
    if (!value) return empty;
    if (!value->is_array()) fault(where, fmt::format("\"{}\" is not a list", name));
    return *value;
}

// The result holds exactly "count" numbers as long as the fallback does, which is what lets
// readLevel index it without a size check. One bad item refuses the whole list; nothing is padded
// or cut.
std::vector<float> numbers(const Json& record, std::string_view name, size_t count,
                           const std::vector<float>& fallback, Range range,
                           const std::string& where) {
    const Json* value = field(record, name);
    if (!value) return fallback;
    if (!value->is_array() || value->size() != count)
        fault(where, fmt::format("\"{}\" is not a list of {} numbers", name, count));
    std::vector<float> out;
    for (const Json& item : *value) {
        if (!item.is_number()) fault(where, fmt::format("\"{}\" holds a non-number", name));
        const double read = item.get<double>();
        checkRange(read, name, range, where);
        out.push_back(static_cast<float>(read));
    }
    return out;
}

ShapeRecord readShape(const Json& record, const std::string& where) {
    requireObject(record, where);
    ShapeRecord shape;
    shape.bodyShape = text(record, keys::kBodyShape, where);
    for (const Json& v : list(record, keys::kShape, where)) {
        if (!v.is_number()) fault(where, fmt::format("\"{}\" holds a non-number", keys::kShape));
        const double read = v.get<double>();
        checkRange(read, keys::kShape, kPosition, where);
        shape.vertices.push_back(static_cast<float>(read));
    }
    // Coordinates go in pairs: 8 numbers make 4 points, while 7 would leave an x without its y. An
    // empty list is even and passes.
    if (shape.vertices.size() % 2 != 0)
        fault(where, fmt::format("\"{}\" has an odd number of coordinates", keys::kShape));
    shape.radius = number(record, keys::kRadius, shape.radius, kLength, where);
    shape.density = number(record, keys::kDensity, shape.density, kMaterial, where);
    shape.friction = number(record, keys::kFriction, shape.friction, kMaterial, where);
    shape.bounce = number(record, keys::kBounce, shape.bounce, kMaterial, where);
    // The limits are those of 16-bit values: bits run from 0 to 65535 and the group from -32768 to
    // 32767. So 65536 is a fault here, where narrowing it to 16 bits would leave 0.
    constexpr int kBits = std::numeric_limits<std::uint16_t>::max();
    constexpr int kGroupLeast = std::numeric_limits<std::int16_t>::min();
    constexpr int kGroupMost = std::numeric_limits<std::int16_t>::max();
    shape.categoryBits = whole(record, keys::kCategoryBits, 0, 0, kBits, where);
    shape.maskBits = whole(record, keys::kMaskBits, 0, 0, kBits, where);
    shape.groupIndex = whole(record, keys::kGroupIndex, 0, kGroupLeast, kGroupMost, where);
    return shape;
}

// `inAssetTable` decides whether a record without a `source` scales with its object.
PhysicsRecord readPhysics(const Json& record, bool inAssetTable, const std::string& where) {
    requireObject(record, where);
    PhysicsRecord physics;
    physics.isEnabled = flag(record, keys::kIsEnabled, where);
    // A written source wins over inAssetTable: "Asset" gives true and any other text false. Only
    // an absent or null one lets the table decide, so field() is asked first; text() alone would
    // return an empty text for it, which compares as false.
    if (field(record, keys::kSource))
        physics.fromAsset = text(record, keys::kSource, where) == keys::kSourceAsset;
    else
        physics.fromAsset = inAssetTable;
    std::string bodyType = text(record, keys::kBodyType, where);
    if (bodyType.empty()) bodyType = std::string(keys::kBodyStatic);
    if (bodyType != keys::kBodyStatic && bodyType != keys::kBodyDynamic)
        fault(where, fmt::format("\"{}\" is \"{}\", neither \"{}\" nor \"{}\"", keys::kBodyType,
                                 bodyType, keys::kBodyStatic, keys::kBodyDynamic));
    physics.isDynamic = bodyType == keys::kBodyDynamic;
    physics.isFixedRotation = flag(record, keys::kIsFixedRotation, where);
    physics.isSleepingAllowed = flag(record, keys::kIsSleepingAllowed, where);
    physics.isSensor = flag(record, keys::kIsSensor, where);
    physics.isBullet = flag(record, keys::kIsBullet, where);
    // Damping is assigned only when the file gives it, so the record otherwise keeps its initial
    // value and the fallback of 0 is never used.
    if (field(record, keys::kAngularDamping))
        physics.angularDamping = number(record, keys::kAngularDamping, 0, kMaterial, where);
    if (field(record, keys::kLinearDamping))
        physics.linearDamping = number(record, keys::kLinearDamping, 0, kMaterial, where);
    const Json& shapes = list(record, keys::kShapes, where);
    for (size_t i = 0; i < shapes.size(); ++i)
        physics.shapes.push_back(readShape(shapes[i], fmt::format("{}, shape {}", where, i + 1)));
    return physics;
}

// Starts from the defaults of RectangleStyle and replaces only what the file gives, one component
// at a time: with strokeColorR alone, the stroke keeps its default green, blue and alpha. Either
// group of fields may be absent as a whole.
RectangleStyle readStyle(const Json& object, const std::string& where) {
    RectangleStyle style;
    if (const Json* props = field(object, keys::kStyleProps)) {
        std::string at = fmt::format("{}, {}", where, keys::kStyleProps);
        requireObject(*props, at);
        style.cornerRadius = number(*props, keys::kCornerRadius, style.cornerRadius, kLength, at);
        style.strokeWidth = number(*props, keys::kStrokeWidth, style.strokeWidth, kStroke, at);
        style.stroke = {number(*props, keys::kStrokeColorR, style.stroke.r, kFraction, at),
                        number(*props, keys::kStrokeColorG, style.stroke.g, kFraction, at),
                        number(*props, keys::kStrokeColorB, style.stroke.b, kFraction, at),
                        number(*props, keys::kStrokeColorA, style.stroke.a, kFraction, at)};
        style.fill = {number(*props, keys::kFillColorR, style.fill.r, kFraction, at),
                      number(*props, keys::kFillColorG, style.fill.g, kFraction, at),
                      number(*props, keys::kFillColorB, style.fill.b, kFraction, at),
                      number(*props, keys::kFillColorA, style.fill.a, kFraction, at)};
    }
    if (const Json* props = field(object, keys::kFillProps)) {
        std::string at = fmt::format("{}, {}", where, keys::kFillProps);
        requireObject(*props, at);
        style.fillType = whole(*props, keys::kFillType, 0, 0, 2, at);
    }
    return style;
}

ObjectRecord readObject(const Json& record, const std::string& where) {
    requireObject(record, where);
    ObjectRecord object;
    object.name = text(record, keys::kName, where);
    std::string type = text(record, keys::kObjType, where);
    // An absent type comes back as empty text and fails here too, which makes objType required
    // while the fields below have fallbacks.
    if (type != keys::kObjTypeImage && type != keys::kObjTypeRectangle)
        fault(where, fmt::format("\"{}\" is \"{}\", neither \"{}\" nor \"{}\"", keys::kObjType,
                                 type, keys::kObjTypeImage, keys::kObjTypeRectangle));
    object.isRectangle = type == keys::kObjTypeRectangle;
    object.className = text(record, keys::kClass, where);
    object.width = number(record, keys::kWidth, 0, kLength, where);
    object.height = number(record, keys::kHeight, 0, kLength, where);
    object.x = number(record, keys::kX, 0, kPosition, where);
    object.y = number(record, keys::kY, 0, kPosition, where);
    object.xScale = number(record, keys::kXScale, 1, kScale, where);
    object.yScale = number(record, keys::kYScale, 1, kScale, where);
    object.rotation = number(record, keys::kRotation, 0, kAngle, where);
    object.anchorX = number(record, keys::kAnchorX, 0.5f, kFraction, where);
    object.anchorY = number(record, keys::kAnchorY, 0.5f, kFraction, where);
    object.assetName = text(record, keys::kAssetName, where);
    if (object.isRectangle) object.style = readStyle(record, where);
    // Left empty when absent, which makeImage takes as leave to use the asset's own record. The
    // "false" means that a record written on the object, without a source, does not count as
    // coming from the asset.
    if (const Json* physics = field(record, keys::kPhysics))
        object.physics = readPhysics(*physics, false, fmt::format("{}, {}", where, keys::kPhysics));
    return object;
}

LayerRecord readLayer(const Json& layer, std::string_view name, const std::string& where) {
    LayerRecord out;
    out.name = std::string(name);
    const Json& objects = list(layer, keys::kObjects, where);
    for (size_t i = 0; i < objects.size(); ++i) {
        std::string at = fmt::format("{}, object {}", where, i + 1);
        // The name is fetched ahead of readObject only to make its faults easier to trace, as in:
        // layer "road", object 3 ("img_12"). An item that is not a record goes on unnamed, for
        // readObject to refuse.
        if (objects[i].is_object()) {
            std::string objectName = text(objects[i], keys::kName, at);
            if (!objectName.empty()) at += fmt::format(" (\"{}\")", objectName);
        }
        out.objects.push_back(readObject(objects[i], at));
    }
    return out;
}

LevelRecord readLevel(const Json& root) {
    requireObject(root, "");
    LevelRecord level;
    level.name = text(root, keys::kName, "");
    level.canvasWidth = whole(root, keys::kCanvasWidth, 0, 0, std::numeric_limits<int>::max(), "");
    level.canvasHeight =
        whole(root, keys::kCanvasHeight, 0, 0, std::numeric_limits<int>::max(), "");
    level.parallaxEnabled = flag(root, keys::kParallaxEnabled, "");

    WorldSettings& world = level.world;
    // The values already in world serve as the fallback. The file holds three components, so alpha
    // is set to 1 in either case.
    auto rgb = numbers(root, keys::kBackgroundColor, 3,
                       {world.background.r, world.background.g, world.background.b}, kFraction, "");
    world.background = {rgb[0], rgb[1], rgb[2], 1};
    auto gravity = numbers(root, keys::kGravity, 2, {world.gravityX, world.gravityY}, kGravity, "");
    world.gravityX = gravity[0];
    world.gravityY = gravity[1];
    constexpr int kMostIterations = 1000;
    world.positionIterations =
        whole(root, keys::kPositionIterations, world.positionIterations, 1, kMostIterations, "");
    world.velocityIterations =
        whole(root, keys::kVelocityIterations, world.velocityIterations, 1, kMostIterations, "");

    // Asked through field() and not list(), because a level without layers must be a fault and
    // list() would turn it into an empty array.
    const Json* layers = field(root, keys::kLayers);
    if (!layers) fault("", fmt::format("has no \"{}\"", keys::kLayers));
    if (!layers->is_array()) fault("", fmt::format("\"{}\" is not a list", keys::kLayers));
    // Found by name, so every layer takes its place in the fixed order whatever the file's.
    std::vector<const Json*> byIndex(keys::kLayerOrder.size(), nullptr);
    // First pass: an entry is put in the slot of its name, with its objects still unread. A file
    // listing "road" before "relative" fills slot 1 and then slot 0. An unknown name runs the
    // search to the end of the order, and a slot already filled means the name came twice.
    for (size_t i = 0; i < layers->size(); ++i) {
        const Json& layer = (*layers)[i];
        std::string where = fmt::format("layer {}", i + 1);
        requireObject(layer, where);
        std::string name = text(layer, keys::kName, where);
        size_t index = 0;
        while (index < keys::kLayerOrder.size() && keys::kLayerOrder[index] != name) ++index;
        if (index == keys::kLayerOrder.size())
            fault(where, fmt::format("\"{}\" is none of the six layers", name));
        if (byIndex[index]) fault(where, fmt::format("repeats the layer \"{}\"", name));
        byIndex[index] = &layer;
    }
    // Second pass, in slot order: an empty slot is a missing layer, and the others are read now.
    // The level therefore ends with six layers in the order of kLayerOrder.
    for (size_t index = 0; index < byIndex.size(); ++index) {
        std::string_view name = keys::kLayerOrder[index];
        if (!byIndex[index]) fault("", fmt::format("lacks the layer \"{}\"", name));
        level.layers.push_back(readLayer(*byIndex[index], name, fmt::format("layer \"{}\"", name)));
    }
    return level;
}

// Asset files are looked up in the images folder by plain name, so no name can reach outside
// it: letters, digits, '_', '-' and '.', not starting with a dot.
bool isPlainFileName(std::string_view name) {
    // "car5.png" passes, "../car5.png" fails on its leading dot and "cars/car5.png" on the slash.
    // The empty name is ruled out first because front() needs a character.
    return !name.empty() && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // The cast is needed because isalnum is undefined for the negative values that a
               // plain char can hold, such as the bytes of a UTF-8 letter.
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                      c == '.';
           });
}

AssetTable readAssets(const Json& root) {
    requireObject(root, "");
    AssetTable table;
    for (const auto& [key, record] : root.items()) {
        // Passed over before any check, since an entry without a file name would be refused below.
        if (key == keys::kSpriteSheetData) continue;
        std::string where = fmt::format("asset \"{}\"", key);
        requireObject(record, where);
        AssetEntry asset;
        asset.key = key;
        asset.file = text(record, keys::kFile, where);
        // An absent file field gives an empty text, which is not a plain name, so an asset cannot
        // do without one.
        if (!isPlainFileName(asset.file))
            fault(where,
                  fmt::format("\"{}\" is \"{}\", not a plain file name", keys::kFile, asset.file));
        asset.className = text(record, keys::kClass, where);
        asset.width = number(record, keys::kWidth, 0, kLength, where);
        asset.height = number(record, keys::kHeight, 0, kLength, where);
        if (const Json* physics = field(record, keys::kPhysics))
            asset.physics =
                readPhysics(*physics, true, fmt::format("{}, {}", where, keys::kPhysics));
        table.emplace(key, std::move(asset));
    }
    return table;
}

// The caller must name T, as it appears only in the return type. A reader takes the parsed root
// and reports trouble by throwing. Its result must keep no reference into the root, a temporary
// that is gone once the result is returned.
template <typename T, typename Reader>
ReadResult<T> readFile(const std::filesystem::path& file, Reader reader) {
    std::string name = file.filename().string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {std::nullopt, name + ": not found"};
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    if (!in.good() && !in.eof()) return {std::nullopt, name + ": cannot be read"};
    try {
        // The handler for parse_error has to stand before the one for Json::exception, its base
        // class, which would otherwise catch it and keep the prefix. Fault belongs to neither and
        // has its own handler.
        return {reader(Json::parse(content.str())), {}};
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        auto end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
        return {std::nullopt, fmt::format("{}: not valid JSON: {}", name, what)};
    } catch (const Fault& e) {
        return {std::nullopt, fmt::format("{}: {}", name, e.what())};
    } catch (const Json::exception& e) {
        return {std::nullopt, fmt::format("{}: {}", name, e.what())};
    }
}

}  // namespace

ReadResult<AssetTable> readAssetTable(const std::filesystem::path& file) {
    return readFile<AssetTable>(file, readAssets);
}

ReadResult<LevelRecord> readLevelFile(const std::filesystem::path& file) {
    return readFile<LevelRecord>(file, readLevel);
}

}  // namespace skidline::tracks
