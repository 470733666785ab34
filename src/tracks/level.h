#pragma once
// A loaded level: the objects of its six layers, shown on screen with their bodies in the
// physics world. The race moves them by their shown objects, finds them by layer and name,
// tags them, and closes the level when it is done with it.

#include "engine/display/display_object.h"
#include "engine/physics/body_def.h"
#include "tracks/level_data.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace skidline::engine::physics {
class World;
}

namespace skidline::tracks {

class LevelLoader;

// One created object. Its position, rotation, anchors and alpha are those of `shown`, which the
// race reads and writes directly; a body, when it has one, moves and turns with it.
struct LevelObject {
    engine::ObjectPtr shown;  // the image or rectangle on screen
    std::string name;         // "img_12", "finish", "p7", ...
    std::string className;    // the level's `class`
    std::string layerName;
    std::string assetName;  // empty on rectangles
    // What its body was built from, when it got one. Whether the body is still there (the race
    // removes the blockade's) is the physics world's to say.
    std::optional<engine::physics::BodyDef> body;
    // The race's tag: "road" or "obstacle" once the race has set it.
    std::string qqq;
};

using LevelObjectPtr = std::shared_ptr<LevelObject>;

struct Layer {
    std::string name;
    std::vector<LevelObjectPtr> objects;  // in the order they were created
};

class Level {
  public:
    // Made by LevelLoader::openLevel. The physics world must outlive the level.
    Level(engine::physics::World& world, std::string name, AssetTable assets);
    // Closes the level when nobody did.
    ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    const std::string& name() const { return name_; }
    const AssetTable& assets() const { return assets_; }
    bool parallaxEnabled = false;
    int canvasWidth = 0, canvasHeight = 0;  // the editing canvas; the game never reads them
    WorldSettings world;                    // as openLevel applied them

    // Layers by index 1 ("relative") to 6 ("player"), or by name; nullptr for any other index
    // or name, and for every layer once the level is closed.
    Layer* layer(int index);
    const Layer* layer(int index) const;
    Layer* layer(std::string_view name);
    const Layer* layer(std::string_view name) const;
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // The first object named `objectName` in the layer named `layerName`; nullptr when that
    // layer has none. The search never leaves the layer.
    LevelObjectPtr findLayerObject(std::string_view layerName, std::string_view objectName) const;
    // The level object shown by `shown` (as a contact report names it); nullptr for anything
    // else.
    LevelObjectPtr objectOf(const engine::DisplayObject* shown) const;

    // Removes every object from the screen with its body, and the layers. The world settings
    // stay as the level set them. Calling it again does nothing.
    void closeLevel();
    bool closed() const { return closed_; }

  private:
    friend class LevelLoader;
    // While loading: appends a layer, then objects to the last layer.
    void addLayer(std::string name);
    void addObject(LevelObjectPtr object);

    engine::physics::World& world_;
    std::string name_;
    AssetTable assets_;
    std::vector<Layer> layers_;
    std::unordered_map<const engine::DisplayObject*, LevelObjectPtr> byShown_;
    bool closed_ = false;
};

}  // namespace skidline::tracks
