/*
 * Builds the asset table in code. Small helpers turn sizes, outlines and collision bits into shape
 * and physics records, and one builder strings the entries together in a fixed order. The table is
 * made on the first call and then kept for the life of the program, so references handed out by a
 * lookup stay valid. Lookups go by key, which is derived from the image's file name.
 */
#include "trackgen/asset_table.h"

#include <cmath>
#include <stdexcept>

#include "common/road_pieces.h"

namespace skidline::trackgen {
namespace {

// Each category is a single bit, so a mask is the sum of the categories a shape may touch:
// kBothCars is 1 | 2 = 3. A new category needs a bit that is still free.
constexpr int kCategoryPlayer = 1, kCategoryOpponent = 2, kCategoryRoad = 4;
constexpr int kCategoryObstacle = 8, kCategoryWaypoint = 16;
constexpr int kBothCars = kCategoryPlayer | kCategoryOpponent;

// Vertices are written with three decimals so the files stay short and stable.
double tidy(double v) {
    // Adding 0.0 turns a negative zero into a plain one: -0.0002 rounds to -0.0, and -0.0 + 0.0 is
    // 0.0, so no stray minus sign reaches the vertex list.
    return std::round(v * 1000) / 1000 + 0.0;
}

// Sets what differs between shapes; density, bounce and groupIndex keep the defaults of
// ShapeRecord.
ShapeRecord shape(std::string kind, int category, int mask, double friction = 0) {
    ShapeRecord s;
    s.bodyShape = std::move(kind);
    s.categoryBits = category;
    s.maskBits = mask;
    s.friction = friction;
    return s;
}

// Flattens the points to x1, y1, x2, y2 in the order given, so the caller decides the winding. The
// points must already be relative to the image centre.
ShapeRecord polygon(const std::vector<roadpieces::Point>& points, int category, int mask,
                    double friction = 0) {
    ShapeRecord s = shape("Polygon", category, mask, friction);
    for (auto& p : points) {
        s.vertices.push_back(tidy(p.x));
        s.vertices.push_back(tidy(p.y));
    }
    return s;
}

// Eight points round an ellipse inside the image, for the rounded obstacles.
ShapeRecord octagon(double width, double height, double fill) {
    std::vector<roadpieces::Point> points;
    for (int i = 0; i < 8; ++i) {
        // Starts at the top and goes clockwise, as y points down. With 297 x 248 and a fill of
        // 0.9, i = 0 gives (0, -111.6) and i = 2 gives (133.65, 0).
        double a = (i * 45 - 90) * roadpieces::kPi / 180;
        points.push_back({width / 2 * fill * std::cos(a), height / 2 * fill * std::sin(a)});
    }
    return polygon(points, kCategoryObstacle, kBothCars, 0.3);
}

AssetEntry entry(std::string file, int width, int height) {
    AssetEntry e;
    e.key = file;
    // Replaces the last dot, so "car5.png" becomes "car5_png". A name without a dot makes replace
    // throw std::out_of_range. The key is copied before the file name is moved away below.
    e.key.replace(e.key.rfind('.'), 1, "_");
    e.file = std::move(file);
    e.width = width;
    e.height = height;
    return e;
}

AssetEntry car(std::string file, const std::vector<roadpieces::Point>& outline, int category,
               int mask) {
    AssetEntry e = entry(std::move(file), 64, 128);
    e.physics.bodyType = "dynamic";
    // The race steers the cars by setting their rotation; a collision must not spin them.
    e.physics.isFixedRotation = true;
    e.physics.shapes.push_back(polygon(outline, category, mask));
    return e;
}

AssetEntry roadPiece(const roadpieces::Piece& piece) {
    AssetEntry e = entry(piece.file, piece.width, piece.height);
    e.physics.isSensor = true;
    for (auto& part : piece.sensor) {
        // A positive radius marks a round part; otherwise the part is read as a polygon. One piece
        // may carry several sensor shapes.
        if (part.radius > 0) {
            ShapeRecord s = shape("Round", kCategoryRoad, kBothCars);
            s.radius = part.radius;
            e.physics.shapes.push_back(s);
        } else {
            e.physics.shapes.push_back(polygon(part.polygon, kCategoryRoad, kBothCars));
        }
    }
    return e;
}

AssetEntry box(std::string file, int width, int height, int category, int mask, bool sensor) {
    AssetEntry e = entry(std::move(file), width, height);
    e.physics.isSensor = sensor;
    // The rectangle stores no measurements of its own; width and height stand in the entry.
    // Sensors push nothing, so they get no friction.
    e.physics.shapes.push_back(shape("Rectangle", category, mask, sensor ? 0 : 0.3));
    return e;
}

std::vector<AssetEntry> buildTable() {
    std::vector<AssetEntry> t;
    t.push_back(
        car("car5.png",
            {{-1, -64}, {17, -59}, {28, -43}, {26, 46}, {2, 56}, {-25, 47}, {-31, -43}, {-20, -59}},
            kCategoryOpponent, 29));
    AssetEntry point = box("point.png", 256, 256, kCategoryWaypoint, kCategoryOpponent, true);
    // box leaves the body static, so the type is changed here, before the entry is copied into the
    // table.
    point.physics.bodyType = "dynamic";
    t.push_back(point);

    for (auto& piece : roadpieces::makePieces()) t.push_back(roadPiece(piece));

    t.push_back(box("barrier.png", 70, 995, kCategoryObstacle, kBothCars, false));
    t.push_back(box("barrier_l.png", 995, 70, kCategoryObstacle, kBothCars, false));
    t.push_back(box("obst1.png", 560, 538, kCategoryObstacle, kBothCars, false));
    t.push_back(box("obst2.png", 1024, 256, kCategoryObstacle, kBothCars, false));
    t.push_back(box("obst3.png", 1024, 256, kCategoryObstacle, kBothCars, false));
    // The one obstacle that may lie on the road: a car drives over it and is slowed.
    t.push_back(box("obst4.png", 512, 128, kCategoryObstacle, kBothCars, true));
    t.push_back(box("obst5.png", 512, 512, kCategoryObstacle, kBothCars, false));
    AssetEntry rock1 = entry("rock1.png", 297, 248);
    rock1.physics.shapes.push_back(octagon(297, 248, 0.9));
    t.push_back(rock1);
    AssetEntry rock3 = entry("rock3.png", 120, 99);
    rock3.physics.shapes.push_back(octagon(120, 99, 0.9));
    t.push_back(rock3);
    AssetEntry tree = entry("tree.png", 150, 138);
    ShapeRecord trunk = shape("Round", kCategoryObstacle, kBothCars, 0.3);
    // Smaller than half the image either way (75 and 69), so a car can overlap the rim of the
    // picture without hitting the tree.
    trunk.radius = 60;
    tree.physics.shapes.push_back(trunk);
    t.push_back(tree);

    t.push_back(box("blockade.png", 1024, 64, kCategoryObstacle, kCategoryPlayer, false));
    t.push_back(box("unlock.png", 1024, 64, kCategoryRoad, kBothCars, true));
    t.push_back(box("finish.png", 600, 211, kCategoryRoad, kBothCars, true));

    // Not placed by any track: the outline the race gives the player's car, and a ground tile.
    t.push_back(
        car("car1b.png",
            {{-1, -63}, {19, -56}, {25, -32}, {25, 49}, {2, 58}, {-26, 49}, {-27, -33}, {-21, -55}},
            kCategoryPlayer, 14));
    AssetEntry grass = entry("grass1.png", 590, 590);
    // Needed because the defaults describe a static body that is no sensor: without this line
    // isSolid would report the ground tile as solid.
    grass.physics.isEnabled = false;
    t.push_back(grass);
    return t;
}

}  // namespace

const std::vector<AssetEntry>& assetTable() {
    // Being a function-local static, it is built once, on the first call, even if several threads
    // arrive together.
    static const std::vector<AssetEntry> table = buildTable();
    return table;
}

const AssetEntry& findAsset(const std::string& key) {
    for (auto& a : assetTable())
        if (a.key == key) return a;
    throw std::invalid_argument("unknown asset " + key);
}

bool isSolid(const AssetEntry& asset) {
    // All three tests count: a barrier passes, obst4 fails as a sensor, grass1 as disabled, and
    // the cars as dynamic bodies.
    return asset.physics.isEnabled && !asset.physics.isSensor && asset.physics.bodyType == "static";
}

}  // namespace skidline::trackgen
