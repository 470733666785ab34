#pragma once
// What the level files say, read into plain values before anything is shown: the asset table,
// the world settings and the six layers of object records. Lengths are level units (content
// units), angles degrees clockwise, colours 0-1 fractions.

#include "engine/display/color.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skidline::tracks {

// One fixture of a physics record.
struct ShapeRecord {
    std::string bodyShape;        // "Polygon", "Rectangle" or "Round"; anything else is a polygon
    std::vector<float> vertices;  // x1, y1, x2, y2, ... about the object's centre, at scale 1
    float radius = 0;             // "Round" only
    float density = 1;
    float friction = 0.3f;
    float bounce = 0;
    int categoryBits = 0;  // 0: the physics engine's default filter, whatever the mask says
    int maskBits = 0;
    int groupIndex = 0;
};

// How an object gets its body, from the asset table or from the object itself.
struct PhysicsRecord {
    bool isEnabled = false;
    bool fromAsset = true;  // `source` "Asset": scaled with the object; "Object": never scaled
    bool isDynamic = false;
    // Each flag takes effect only when true.
    bool isFixedRotation = false;
    bool isSleepingAllowed = false;
    bool isSensor = false;
    bool isBullet = false;
    std::optional<float> angularDamping, linearDamping;
    std::vector<ShapeRecord> shapes;
};

// An image a level may place.
struct AssetEntry {
    std::string key;   // "car5_png"
    std::string file;  // "car5.png", under the images folder
    std::string className;
    float width = 0, height = 0;  // at scale 1
    PhysicsRecord physics;
};

using AssetTable = std::map<std::string, AssetEntry, std::less<>>;

// A rectangle's look (the start marker is the only rectangle of the tracks).
struct RectangleStyle {
    float cornerRadius = 0;
    float strokeWidth = 0;
    engine::Color stroke{1, 1, 1, 0};
    engine::Color fill{1, 1, 1, 1};
    int fillType = 0;  // 0: the fill colour; 1 (sprite frame) and 2 (an asset's image) are unused
};

// One object of a layer, as stored.
struct ObjectRecord {
    std::string name;
    bool isRectangle = false;
    std::string className;
    float width = 0, height = 0;  // used by rectangles; images take the asset's size
    float x = 0, y = 0;
    float xScale = 1, yScale = 1;
    float rotation = 0;
    float anchorX = 0.5f, anchorY = 0.5f;
    std::string assetName;                 // images only
    RectangleStyle style;                  // rectangles only
    std::optional<PhysicsRecord> physics;  // replaces the asset's record when present
};

struct LayerRecord {
    std::string name;
    std::vector<ObjectRecord> objects;
};

struct WorldSettings {
    engine::Color background{0, 0, 0, 1};  // the screen's clear colour
    float gravityX = 0, gravityY = 0;      // content units per second squared
    int positionIterations = 8;
    int velocityIterations = 3;
};

struct LevelRecord {
    std::string name;
    int canvasWidth = 0, canvasHeight = 0;
    bool parallaxEnabled = false;
    WorldSettings world;
    std::vector<LayerRecord> layers;  // the six, in their fixed order
};

}  // namespace skidline::tracks
