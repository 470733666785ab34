// The race's physics load: a level of 222 bodies (mostly static road sensors and solid
// obstacles, 33 waypoint sensors and the two cars) where every frame the camera moves every
// object by the same offset and the cars move by their own driving. Measured through the
// engine's physics world against a plain Box2D world that moves every body with SetTransform
// each step, the way a naive binding follows its objects; a plain still world is the floor.

#include "engine/display/display_object.h"
#include "engine/physics/physics_world.h"
#include "engine/system/log.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skidline::engine::physics {
namespace {

constexpr float kUnitsPerMetre = 30;  // the binding's scale, so both worlds hold the same sizes
// Turns degrees into radians: headings and rotations are kept in degrees here, while std::sin,
// std::cos and Box2D's SetTransform take radians.
constexpr float kDegrees = 3.14159265f / 180;

// x and y are the centre of the body and w and h its full size, all in display units rather than
// metres.
struct Placed {
    std::string role;  // "road", "rock", "waypoint", "player", "enemy"
    float x, y, w, h;
};

// 155 road pieces and 32 rocks (static), 33 waypoints and 2 cars: 222 bodies.
std::vector<Placed> level() {
    std::vector<Placed> placed;
    // Sixteen to a row, so 155 pieces fill nine rows and put 11 in the tenth. The last, i = 154,
    // is column 10 of row 9: x = 1500, y = 3600.
    for (int i = 0; i < 155; ++i)
        placed.push_back({"road", -5000 + 650.0f * (i % 16), -4500 + 900.0f * (i / 16), 600, 900});
    for (int i = 0; i < 32; ++i)
        placed.push_back({"rock", -4800 + 1300.0f * (i % 8), -4000 + 2400.0f * (i / 8), 297, 248});
    for (int i = 0; i < 33; ++i)
        placed.push_back(
            {"waypoint", -4500 + 900.0f * (i % 11), -3000 + 3000.0f * (i / 11), 256, 256});
    // The player starts at the very point Drive brings it back to after each frame.
    placed.push_back({"player", 640, 360, 64, 128});
    placed.push_back({"enemy", 900, 500, 64, 128});
    return placed;
}

// Each frame: both cars drive along their noses and turn; then the camera moves everything
// so the player's car is back at the screen centre.
struct Drive {
    float playerHeading = 0, enemyHeading = 90;
    // The references point into the objects that shiftAll moves, so shiftAll has to move the
    // player too, or it would drift away from the centre.
    template <typename Move>
    void frame(float& px, float& py, float& pr, float& ex, float& ey, float& er, Move&& shiftAll) {
        playerHeading += 0.7f;
        enemyHeading -= 0.5f;
        // Heading 0 lowers y and heading 90 raises x. In the first frame the heading is 0.7, so
        // the player moves about 0.22 in x and -18.0 in y.
        px += std::sin(playerHeading * kDegrees) * 18;
        py -= std::cos(playerHeading * kDegrees) * 18;
        pr = playerHeading;
        ex += std::sin(enemyHeading * kDegrees) * 16;
        ey -= std::cos(enemyHeading * kDegrees) * 16;
        er = enemyHeading;
        // The offset is worked out before the call and handed over by value, so it stays the same
        // while the loop inside shiftAll changes px and py.
        shiftAll(640 - px, 360 - py);
    }
};

// Category first, then mask; two shapes meet only if each one's mask holds the other's category.
// The enemy's 29 is 16 + 8 + 4 + 1: waypoints, rocks, roads and the player. A waypoint's mask of 2
// lets in the enemy alone.
Filter filterOf(const std::string& role) {
    if (role == "road") return {4, 3, 0};
    if (role == "rock") return {8, 3, 0};
    if (role == "waypoint") return {16, 2, 0};
    if (role == "enemy") return {2, 29, 0};
    return {};
}

// ---- the engine's physics world -----------------------------------------------------------

void EngineWorldWithCamera(benchmark::State& state) {
    Log log;
    log.setEcho(false);
    World world(log);
    // The same 3 and 8 that the plain worlds pass to Step; change them together, or the ratios
    // compare different solver work.
    world.setIterations({.velocity = 3, .position = 8});
    std::vector<ObjectPtr> objects;
    ObjectPtr player, enemy;
    for (const Placed& p : level()) {
        auto rect = Rect::make(p.w, p.h);
        rect->x = p.x;
        rect->y = p.y;
        BodyDef def;
        // Waypoints are dynamic like the cars, though they are sensors. PlainWorld makes the same
        // choice, and the two must stay alike.
        def.type = p.role == "road" || p.role == "rock" ? BodyType::Static : BodyType::Dynamic;
        def.isSensor = p.role == "road" || p.role == "waypoint";
        FixtureDef fixture;
        fixture.filter = filterOf(p.role);
        if (p.role == "player" || p.role == "enemy") {
            fixture.shape = ShapeKind::Polygon;
            fixture.vertices = {-1, -63, 19,  -56, 25,  -32, 25,  49,
                                2,  58,  -26, 49,  -27, -33, -21, -55};
            // With no filter given, the player matches PlainWorld, which leaves the player's
            // fixture at its defaults.
            if (p.role == "player") fixture.filter.reset();
        }
        def.fixtures = {fixture};
        world.addBody(rect, def);
        // The cars go into this list as well, so shiftAll moves them along with the rest.
        objects.push_back(rect);
        if (p.role == "player") player = rect;
        if (p.role == "enemy") enemy = rect;
    }
    int contacts = 0;
    auto counting = world.onAnyContact([&](const Contact&) { ++contacts; });
    Drive drive;
    auto shiftAll = [&](float dx, float dy) {
        for (auto& object : objects) {
            object->x += dx;
            object->y += dy;
        }
    };
    for (auto _ : state) {
        drive.frame(player->x, player->y, player->rotation, enemy->x, enemy->y, enemy->rotation,
                    shiftAll);
        world.step();
    }
    benchmark::DoNotOptimize(contacts);
}

// ---- plain Box2D --------------------------------------------------------------------------

struct PlainWorld {
    // Counts a touch twice, once at its start and once at its end. The world keeps a plain pointer
    // to this listener; being declared before the world, it is destroyed after it.
    struct Counter : b2ContactListener {
        int contacts = 0;
        void BeginContact(b2Contact*) override { ++contacts; }
        void EndContact(b2Contact*) override { ++contacts; }
    } counter;
    // Without gravity the dynamic waypoints do not fall out of place.
    b2World world{b2Vec2_zero};
    // Position and rotation are kept in display units and degrees, and are converted only when
    // handed to Box2D.
    struct Body {
        b2Body* body;
        float x, y, rotation;
    };
    std::vector<Body> bodies;
    // Indices rather than pointers, since bodies may move its elements while it grows in the
    // constructor.
    size_t player = 0, enemy = 0;

    PlainWorld() {
        world.SetContactListener(&counter);
        for (const Placed& p : level()) {
            b2BodyDef def;
            def.type = p.role == "road" || p.role == "rock" ? b2_staticBody : b2_dynamicBody;
            def.position = {p.x / kUnitsPerMetre, p.y / kUnitsPerMetre};
            b2Body* body = world.CreateBody(&def);
            b2PolygonShape shape;
            if (p.role == "player" || p.role == "enemy") {
                // Eight corners as x, y pairs, the same outline the engine's world gets. Eight is
                // also the most a Box2D polygon holds by default.
                const float v[] = {-1, -63, 19,  -56, 25,  -32, 25,  49,
                                   2,  58,  -26, 49,  -27, -33, -21, -55};
                b2Vec2 corners[8];
                for (int i = 0; i < 8; ++i)
                    corners[i] = {v[2 * i] / kUnitsPerMetre, v[2 * i + 1] / kUnitsPerMetre};
                shape.Set(corners, 8);
            } else {
                // SetAsBox takes half sizes: a 600 x 900 road becomes 10 by 15 metres from its
                // centre.
                shape.SetAsBox(p.w / 2 / kUnitsPerMetre, p.h / 2 / kUnitsPerMetre);
            }
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.isSensor = p.role == "road" || p.role == "waypoint";
            Filter filter = filterOf(p.role);
            // The player keeps Box2D's default filter, category 1 with every mask bit set, so the
            // mask of 3 on roads and rocks lets it in.
            if (p.role != "player") {
                fixture.filter.categoryBits = filter.categoryBits;
                fixture.filter.maskBits = filter.maskBits;
            }
            // Box2D clones the shape here, so the local one may go at the end of the pass.
            body->CreateFixture(&fixture);
            // Taken before push_back, when the size is still the index this body is about to get.
            if (p.role == "player") player = bodies.size();
            if (p.role == "enemy") enemy = bodies.size();
            bodies.push_back({body, p.x, p.y, 0});
        }
    }
};

// Times the step alone: no body is moved from outside between steps.
void PlainBox2dStill(benchmark::State& state) {
    PlainWorld plain;
    for (auto _ : state) plain.world.Step(1.0f / 60, 3, 8);
    benchmark::DoNotOptimize(plain.counter.contacts);
}

void PlainBox2dSetTransformAll(benchmark::State& state) {
    PlainWorld plain;
    Drive drive;
    // These references hold because bodies no longer grows once PlainWorld is built.
    auto& p = plain.bodies[plain.player];
    auto& e = plain.bodies[plain.enemy];
    auto shiftAll = [&](float dx, float dy) {
        for (auto& b : plain.bodies) {
            b.x += dx;
            b.y += dy;
        }
    };
    for (auto _ : state) {
        drive.frame(p.x, p.y, p.rotation, e.x, e.y, e.rotation, shiftAll);
        // Runs after the drive and the shift, so the step sees the final places. Static bodies are
        // written too, which is the cost being measured.
        for (auto& b : plain.bodies)
            b.body->SetTransform({b.x / kUnitsPerMetre, b.y / kUnitsPerMetre},
                                 b.rotation * kDegrees);
        plain.world.Step(1.0f / 60, 3, 8);
    }
    benchmark::DoNotOptimize(plain.counter.contacts);
}

// The least a binding could do: the world stays put and only the two cars move.
void PlainBox2dCarsOnly(benchmark::State& state) {
    PlainWorld plain;
    Drive drive;
    auto& p = plain.bodies[plain.player];
    auto& e = plain.bodies[plain.enemy];
    float cameraX = 0, cameraY = 0;  // kept aside instead of applied to the bodies
    // Shifting the cars as well keeps Drive's view of them centred, and taking the camera off
    // again gives their place in the unmoved world. After the first frame the player's y is back
    // at 360 and cameraY is about 18, so the body goes to 342.
    auto shiftAll = [&](float dx, float dy) {
        cameraX += dx;
        cameraY += dy;
        p.x += dx;
        p.y += dy;
        e.x += dx;
        e.y += dy;
    };
    for (auto _ : state) {
        drive.frame(p.x, p.y, p.rotation, e.x, e.y, e.rotation, shiftAll);
        for (auto* b : {&p, &e})
            b->body->SetTransform(
                {(b->x - cameraX) / kUnitsPerMetre, (b->y - cameraY) / kUnitsPerMetre},
                b->rotation * kDegrees);
        plain.world.Step(1.0f / 60, 3, 8);
    }
    benchmark::DoNotOptimize(plain.counter.contacts);
}

// RatioReporter looks results up by these function names and divides their times, so a rename must
// be made there too, and all four need the same time unit.
BENCHMARK(PlainBox2dStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBox2dCarsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBox2dSetTransformAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineWorldWithCamera)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each benchmark's time against the plain baselines.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(Log& log) : log_(log) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Aggregates such as means are left out; if a name is reported more than once, its last
        // run counts.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark that did not run, say because of a filter, reads as 0 here, and the check
        // below then drops all three ratios.
        double still = times_["PlainBox2dStill"];
        double carsOnly = times_["PlainBox2dCarsOnly"];
        double naive = times_["PlainBox2dSetTransformAll"];
        double ours = times_["EngineWorldWithCamera"];
        if (still <= 0 || carsOnly <= 0 || naive <= 0 || ours <= 0) return;
        log_.say("engine world / plain Box2D with SetTransform on every body: {:.3f}",
                 ours / naive);
        log_.say("engine world / plain Box2D moving only the cars: {:.3f}", ours / carsOnly);
        log_.say("engine world / plain still Box2D world: {:.3f}", ours / still);
    }

  private:
    Log& log_;
    std::map<std::string, double> times_;
};

}  // namespace
}  // namespace skidline::engine::physics

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    skidline::engine::Log log;
    // The reporter keeps a reference to the log, so the log has to be declared first and outlive
    // it.
    skidline::engine::physics::RatioReporter reporter(log);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
