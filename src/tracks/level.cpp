/*
 * Holds a loaded level's objects in two ways: by layer, in creation order, for lookups by index or
 * name, and in a map keyed by the shown object. The loader fills both through addLayer and
 * addObject, and closeLevel empties both after taking the bodies and images away.
 */
#include "tracks/level.h"

#include "engine/physics/physics_world.h"

namespace skidline::tracks {

Level::Level(engine::physics::World& world, std::string name, AssetTable assets)
    : world_(world), name_(std::move(name)), assets_(std::move(assets)) {}

Level::~Level() {
    closeLevel();
}

// Indexes start at 1, so layer 1 is layers_[0]. The pointer is good only until a layer is added or
// the level is closed.
Layer* Level::layer(int index) {
    if (index < 1 || index > layerCount()) return nullptr;
    return &layers_[static_cast<size_t>(index - 1)];
}

const Layer* Level::layer(int index) const {
    return const_cast<Level*>(this)->layer(index);
}

Layer* Level::layer(std::string_view name) {
    for (Layer& layer : layers_)
        if (layer.name == name) return &layer;
    return nullptr;
}

const Layer* Level::layer(std::string_view name) const {
    return const_cast<Level*>(this)->layer(name);
}

LevelObjectPtr Level::findLayerObject(std::string_view layerName,
                                      std::string_view objectName) const {
    const Layer* found = layer(layerName);
    if (!found) return nullptr;
    // When names repeat within the layer, the object created first wins.
    for (const LevelObjectPtr& object : found->objects)
        if (object->name == objectName) return object;
    return nullptr;
}

LevelObjectPtr Level::objectOf(const engine::DisplayObject* shown) const {
    auto found = byShown_.find(shown);
    return found == byShown_.end() ? nullptr : found->second;
}

void Level::closeLevel() {
    // Every object goes, named or not: one left behind would stay on screen with its body.
    for (Layer& layer : layers_) {
        for (const LevelObjectPtr& object : layer.objects) {
            // At once, so no contact of the next step can name a closed level's object.
            world_.removeBody(object->shown.get());
            object->shown->removeSelf();
        }
        layer.objects.clear();
    }
    layers_.clear();
    // The keys are raw pointers, kept valid by the entries, which share ownership of the objects
    // that hold them.
    byShown_.clear();
    closed_ = true;
}

void Level::addLayer(std::string name) {
    layers_.push_back(Layer{std::move(name), {}});
}

// A layer must have been added first, as back() on an empty vector is undefined. The map takes its
// copy before the pointer is moved into the layer.
void Level::addObject(LevelObjectPtr object) {
    Layer& last = layers_.back();
    object->layerName = last.name;
    byShown_[object->shown.get()] = object;
    last.objects.push_back(std::move(object));
}

}  // namespace skidline::tracks
