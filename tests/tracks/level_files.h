#pragma once
// The committed level files as the track checks see them: read with the shared field names,
// independently of the tool that wrote them.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace skidline::tracks::testing {

struct Shape {
    std::string kind;  // "Polygon", "Rectangle" or "Round"
    std::vector<double> vertices;
    double radius = 0;
    double density = 0, friction = 0, bounce = 0;
    int categoryBits = 0, maskBits = 0, groupIndex = 0;
};

struct Physics {
    bool enabled = false;
    std::string source, bodyType;
    bool fixedRotation = false, sleepingAllowed = false, sensor = false, bullet = false;
    std::vector<Shape> shapes;
};

struct Asset {
    std::string key, file, name;
    int width = 0, height = 0;
    nlohmann::json raw;
    Physics physics;
};

struct Object {
    std::string name, objType, assetName;
    int width = 0, height = 0;
    double x = 0, y = 0, xScale = 1, yScale = 1, rotation = 0;
    nlohmann::json raw;
};

struct Layer {
    std::string name;
    std::vector<Object> objects;
};

struct LevelFile {
    nlohmann::json raw;
    std::vector<Layer> layers;

    const Layer& layer(const std::string& name) const;
    const Object& object(const std::string& layerName, const std::string& name) const;
};

std::filesystem::path levelsDir();  // assets/levels of the source tree
nlohmann::json readJson(const std::filesystem::path& file);
std::map<std::string, Asset> readAssets();
LevelFile readLevel(int track);
Physics readPhysics(const nlohmann::json& record);

}  // namespace skidline::tracks::testing
