#pragma once
// The shared asset table of every level: each image a track may place, its size and the physics
// record its objects get.
//
// Collision filters (categories and masks) are chosen so that, with the cars' fixed filters
// (player: category 1, every mask bit; opponent: category 2, mask 1 + 4 + 8 + 16):
//   road pieces, finish and unlock  category 4, mask 1 + 2  sensors touching both cars
//   barriers and solid obstacles    category 8, mask 1 + 2  stop both cars
//   obstacles on the road (obst4)   category 8, mask 1 + 2  sensors: they only slow the player
//   blockade                        category 8, mask 1      stops the player's car only; the
//                                                           opponent never drives backward, so
//                                                           it must never be held by it
// Waypoints (category 16, mask 2) touch only the opponent.

#include <string>
#include <vector>

namespace skidline::trackgen {

struct ShapeRecord {
    std::string bodyShape;         // "Polygon", "Rectangle" or "Round"
    std::vector<double> vertices;  // Polygon: x1, y1, x2, y2, ... about the image centre
    double radius = 0;             // Round
    double density = 1, friction = 0, bounce = 0;
    int categoryBits = 0, maskBits = 0, groupIndex = 0;
};

struct PhysicsRecord {
    bool isEnabled = true;
    std::string source = "Asset";
    std::string bodyType = "static";
    bool isFixedRotation = false, isSleepingAllowed = true, isSensor = false, isBullet = false;
    std::vector<ShapeRecord> shapes;
};

struct AssetEntry {
    std::string key;   // "car5_png"
    std::string file;  // "car5.png"
    int width = 0, height = 0;
    PhysicsRecord physics;
};

// Every entry, in the order the table is written.
const std::vector<AssetEntry>& assetTable();
// The entry of an asset key; throws for an unknown key.
const AssetEntry& findAsset(const std::string& key);
// Whether objects of this asset get a solid (pushing) body.
bool isSolid(const AssetEntry& asset);

}  // namespace skidline::trackgen
