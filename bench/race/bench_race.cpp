// What a race costs, on track 4 with the autopilot driving car 1, each against a bare baseline
// measured in the same run:
//
// - RaceFrameUpdate: one frame's update of the race (the five handlers, the camera, the physics
//   step and its contacts; nothing drawn) driven by keys as a player drives, with the controls
//   the autopilot chose in a race run before it (whose frames, the autopilot's thinking
//   included, are the `with_autopilot` figures), against plain Box2D stepping a world of the same
//   bodies moved the same way: every body set by SetTransform to where the race put it, as a
//   binding that follows its objects one by one would. A second baseline is the least plain
//   Box2D can do for the same race: the level standing still and only the two cars set. Both
//   keep what they set awake, so Box2D looks at its contacts as the race's world does: the
//   counters give the contacts begun and ended in the race and in the cars-only world.
// - RaceFrameDraw: one frame of the race drawn by the engine with the software renderer,
//   against plain SDL copying the same visible sprites upright.
// - MinimapDraw: what the map in the corner adds to drawing a frame with the software
//   renderer: the same frame drawn with the map and without it, one after the other.
// - WholeRace: a whole two-lap race on the headless platform: virtual time over wall time, and
//   the process's peak memory.
// - HarnessRace: a two-lap race on track 1 (where the autopilot wins) driven through the
//   harness as a script drives it: the autopilot switched on by a step, then waiting for
//   "you win!" on screen. Virtual over wall time.
//
// Counters: the measured and the baseline milliseconds per frame and their ratios.

#include "engine/harness/harness.h"
#include "engine/harness/platform_choice.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "race_run.h"
#include "thread_cpu.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace skidline::race {
namespace {

constexpr RaceChoice kTrack4{4, 1, 1};
constexpr float kUnitsPerMetre = 30;  // the physics binding's scale
constexpr float kRadiansPerDegree = 3.14159265f / 180;
constexpr float kCarOutline[] = {-1, -63, 19,  -56, 25,  -32, 25,  49,
                                 2,  58,  -26, 49,  -27, -33, -21, -55};

double millisecondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::unique_ptr<engine::Platform> headless(engine::Log& log) {
    return std::make_unique<engine::HeadlessPlatform>(log);
}
std::unique_ptr<engine::Platform> offscreen(engine::Log& log) {
    return engine::harness::openPlatform(log,
                                         {engine::harness::PlatformKind::Offscreen, 1280, 720});
}

// ---- plain Box2D ---------------------------------------------------------------------------

b2Shape* shapeOf(const engine::physics::FixtureDef& fixture, const engine::DisplayObject& object,
                 b2PolygonShape& polygon, b2CircleShape& circle) {
    using engine::physics::ShapeKind;
    switch (fixture.shape) {
        case ShapeKind::Circle:
            circle.m_radius = fixture.radius / kUnitsPerMetre;
            return &circle;
        case ShapeKind::Rectangle:
            polygon.SetAsBox(object.contentWidth() / 2 / kUnitsPerMetre,
                             object.contentHeight() / 2 / kUnitsPerMetre);
            return &polygon;
        case ShapeKind::Polygon: {
            std::vector<b2Vec2> points;
            for (size_t i = 0; i + 1 < fixture.vertices.size() && points.size() < 8; i += 2)
                points.push_back({fixture.vertices[i] / kUnitsPerMetre,
                                  fixture.vertices[i + 1] / kUnitsPerMetre});
            polygon.Set(points.data(), static_cast<int32>(points.size()));
            return &polygon;
        }
    }
    return nullptr;
}

// The race's bodies in a plain Box2D world of their own.
class PlainWorld {
  public:
    explicit PlainWorld(RaceRun& run) {
        world_.SetContactListener(&counter_);
        for (int index = 1; index <= 6; ++index)
            for (const auto& object : run.game->myLevel->layer(index)->objects)
                if (object->body) add(*object->shown, *object->body);
        engine::physics::FixtureDef outline;
        outline.shape = engine::physics::ShapeKind::Polygon;
        outline.vertices.assign(std::begin(kCarOutline), std::end(kCarOutline));
        engine::physics::BodyDef car;
        car.fixtures = {outline};
        add(*run.race()->playerCar(), car);
        cars_ = {bodies_.back(), bodies_[bodyIndexOf(*run.race()->enemyCar()->shown)]};
    }

    // Every body set to where its object is now, then one step.
    void followEveryObject() {
        for (auto& [body, object] : bodies_)
            place(*body, {object->x / kUnitsPerMetre, object->y / kUnitsPerMetre},
                  object->rotation * kRadiansPerDegree);
        world_.Step(1.0f / 60, 3, 8);
    }
    // Only the cars set, in the level's own frame (the camera's shift taken off), then one step.
    void followTheCars(float shiftX, float shiftY) {
        for (auto& [body, object] : cars_)
            place(*body,
                  {(object->x - shiftX) / kUnitsPerMetre, (object->y - shiftY) / kUnitsPerMetre},
                  object->rotation * kRadiansPerDegree);
        world_.Step(1.0f / 60, 3, 8);
    }
    size_t bodies() const { return bodies_.size(); }
    int contacts() const { return counter_.contacts; }

  private:
    struct Counter : b2ContactListener {
        int contacts = 0;
        void BeginContact(b2Contact*) override { ++contacts; }
        void EndContact(b2Contact*) override { ++contacts; }
    };
    using Bound = std::pair<b2Body*, const engine::DisplayObject*>;

    // Set where its object is, with no speed of its own, and awake: Box2D looks at no contact
    // of a body asleep, and a body only ever set, never given a speed, falls asleep half a
    // second in. A binding that is to report contacts keeps what it moves awake.
    static void place(b2Body& body, b2Vec2 position, float angle) {
        body.SetTransform(position, angle);
        body.SetLinearVelocity(b2Vec2_zero);
        body.SetAngularVelocity(0);
        body.SetAwake(true);
    }

    void add(const engine::DisplayObject& object, const engine::physics::BodyDef& def) {
        b2BodyDef made;
        made.type = def.type == engine::physics::BodyType::Static ? b2_staticBody : b2_dynamicBody;
        made.position = {object.x / kUnitsPerMetre, object.y / kUnitsPerMetre};
        made.angle = object.rotation * kRadiansPerDegree;
        made.bullet = def.isBullet;
        b2Body* body = world_.CreateBody(&made);
        for (const auto& fixture : def.fixtures) {
            b2PolygonShape polygon;
            b2CircleShape circle;
            b2FixtureDef part;
            part.shape = shapeOf(fixture, object, polygon, circle);
            part.density = fixture.density;
            part.friction = fixture.friction;
            part.restitution = fixture.bounce;
            part.isSensor = def.isSensor || fixture.isSensor;
            if (fixture.filter) {
                part.filter.categoryBits = fixture.filter->categoryBits;
                part.filter.maskBits = fixture.filter->maskBits;
                part.filter.groupIndex = fixture.filter->groupIndex;
            }
            body->CreateFixture(&part);
        }
        bodies_.push_back({body, &object});
    }
    size_t bodyIndexOf(const engine::DisplayObject& object) const {
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i].second == &object) return i;
        return 0;
    }

    Counter counter_;
    b2World world_{b2Vec2_zero};
    std::vector<Bound> bodies_;
    std::vector<Bound> cars_;
};

// Holds the driving keys down as `wanted` says, as a player at the keyboard would: the same
// controls the autopilot used, without the autopilot's own thinking.
class KeyDriver {
  public:
    void drive(engine::Engine& engine, const DrivingFlags& wanted) {
        hold(engine, "up", wanted.accelPressed, held_.accelPressed);
        hold(engine, "left", wanted.steerLeft, held_.steerLeft);
        hold(engine, "right", wanted.steerRight, held_.steerRight);
        if (wanted.reverseGear != held_.reverseGear) {
            engine.input().key({"r", engine::KeyPhase::Down});
            engine.input().key({"r", engine::KeyPhase::Up});
            held_.reverseGear = wanted.reverseGear;
        }
    }

  private:
    static void hold(engine::Engine& engine, const char* key, bool wanted, bool& held) {
        if (wanted == held) return;
        engine.input().key({key, wanted ? engine::KeyPhase::Down : engine::KeyPhase::Up});
        held = wanted;
    }
    DrivingFlags held_;
};

// One race's frames, each followed by both baselines for the places the race reached.
struct UpdateCost {
    double raceMs = 0, everythingMs = 0, carsOnlyMs = 0;
};

class RaceAndBaselines {
  public:
    explicit RaceAndBaselines(RaceRun& run)
        : run_(run),
          everything_(run),
          carsOnly_(run),
          shiftX0_(run.race()->backgroundGroup()->x),
          shiftY0_(run.race()->backgroundGroup()->y) {}

    // The race's frame in milliseconds.
    double frame(UpdateCost& cost) {
        const double race = millisecondsOf([&] { run_.engine->step(); });
        cost.raceMs += race;
        cost.everythingMs += millisecondsOf([&] { everything_.followEveryObject(); });
        const auto& group = *run_.race()->backgroundGroup();
        cost.carsOnlyMs += millisecondsOf(
            [&] { carsOnly_.followTheCars(group.x - shiftX0_, group.y - shiftY0_); });
        return race;
    }
    size_t bodies() const { return everything_.bodies(); }
    int carsOnlyContacts() const { return carsOnly_.contacts(); }

  private:
    RaceRun& run_;
    PlainWorld everything_, carsOnly_;
    float shiftX0_, shiftY0_;
};

void BM_RaceFrameUpdate(benchmark::State& state) {
    // The autopilot drives a race first; then its controls, frame by frame, drive a second race
    // by keys. Both measure their frames the same way against their own baselines.
    RaceRun piloted(headless, kTrack4), keyed(headless, kTrack4);
    if (!piloted.ready() || !keyed.ready())
        return state.SkipWithError("track 4 cannot be raced here");
    piloted.startDriving();
    keyed.startDriving(false);

    UpdateCost withAutopilot, byKeys;
    std::vector<DrivingFlags> chosen;
    {
        RaceAndBaselines measured(piloted);
        for (benchmark::IterationCount i = 0; i < state.max_iterations; ++i) {
            measured.frame(withAutopilot);
            chosen.push_back(piloted.race()->car().flags);
        }
    }
    RaceAndBaselines measured(keyed);
    int raceContacts = 0;
    const auto counting = keyed.game->physics.onAnyContact(
        [&raceContacts](const engine::physics::Contact&) { ++raceContacts; });
    KeyDriver keys;
    size_t frame = 0;
    for (auto _ : state) {
        keys.drive(*keyed.engine, chosen[frame++ % chosen.size()]);
        state.SetIterationTime(measured.frame(byKeys) / 1000);
    }
    const auto& drove = *piloted.race()->playerCar();
    const auto& followed = *keyed.race()->playerCar();
    if (drove.x != followed.x || drove.y != followed.y || drove.rotation != followed.rotation)
        return state.SkipWithError("the car driven by keys went elsewhere than the autopilot's");
    const double n = static_cast<double>(state.iterations());
    state.counters["race_ms"] = byKeys.raceMs / n;
    state.counters["plain_ms"] = byKeys.everythingMs / n;
    state.counters["ratio"] = byKeys.raceMs / byKeys.everythingMs;
    state.counters["plain_cars_only_ms"] = byKeys.carsOnlyMs / n;
    state.counters["ratio_cars_only"] = byKeys.raceMs / byKeys.carsOnlyMs;
    state.counters["race_with_autopilot_ms"] = withAutopilot.raceMs / n;
    state.counters["ratio_cars_only_with_autopilot"] =
        withAutopilot.raceMs / withAutopilot.carsOnlyMs;
    state.counters["bodies"] = static_cast<double>(measured.bodies());
    // Begun and ended, each: the race counts whole fixtures, plain Box2D the pieces of a
    // split polygon one by one.
    state.counters["race_contacts"] = raceContacts;
    state.counters["plain_cars_only_contacts"] = measured.carsOnlyContacts();
}
BENCHMARK(BM_RaceFrameUpdate)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);

// ---- drawing -------------------------------------------------------------------------------

// The images the engine would draw this frame: shown, not faded out, with a texture, and with
// some part of their box on the screen.
class VisibleSprites {
  public:
    explicit VisibleSprites(engine::Stage& stage) : stage_(stage) {}

    const std::vector<const engine::Image*>& now() {
        sprites_.clear();
        collect(*stage_.rootPtr(), 1);
        return sprites_;
    }

  private:
    void collect(const engine::DisplayObject& object, float alpha) {
        if (!object.isVisible || object.removed()) return;
        alpha *= object.alpha;
        if (alpha <= 0) return;
        if (object.kind() == engine::ObjectKind::Group) {
            for (const auto& child : static_cast<const engine::Group&>(object).children())
                collect(*child, alpha);
            return;
        }
        if (object.kind() != engine::ObjectKind::Image) return;
        const auto& image = static_cast<const engine::Image&>(object);
        if (image.texture() && onScreen(image)) sprites_.push_back(&image);
    }
    static bool onScreen(const engine::Image& image) {
        float low[2] = {1e9f, 1e9f}, high[2] = {-1e9f, -1e9f};
        for (float u : {0.0f, image.width()})
            for (float v : {0.0f, image.height()}) {
                float x, y;
                image.localToContent(u, v, x, y);
                low[0] = std::min(low[0], x), high[0] = std::max(high[0], x);
                low[1] = std::min(low[1], y), high[1] = std::max(high[1], y);
            }
        return high[0] > 0 && low[0] < 1280 && high[1] > 0 && low[1] < 720;
    }

    engine::Stage& stage_;
    std::vector<const engine::Image*> sprites_;
};

// Plain SDL: every sprite copied upright to its box, on a cleared frame.
class PlainDraw {
  public:
    explicit PlainDraw(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PlainDraw() {
        for (auto& [texture, made] : textures_) SDL_DestroyTexture(made);
    }

    void frame(const std::vector<const engine::Image*>& sprites) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const engine::Image* image : sprites) {
            float cx, cy;
            image->contentPosition(cx, cy);
            const float w = image->contentWidth(), h = image->contentHeight();
            SDL_Rect box{static_cast<int>(std::lround(cx - w / 2)),
                         static_cast<int>(std::lround(cy - h / 2)), static_cast<int>(w),
                         static_cast<int>(h)};
            SDL_RenderCopy(renderer_, texture(*image->texture()), nullptr, &box);
        }
        SDL_RenderPresent(renderer_);
    }

  private:
    SDL_Texture* texture(const engine::Texture& texture) {
        SDL_Texture*& made = textures_[&texture];
        if (!made)
            made = SDL_CreateTextureFromSurface(renderer_,
                                                static_cast<SDL_Surface*>(texture.surface()));
        return made;
    }

    SDL_Renderer* renderer_;
    std::map<const engine::Texture*, SDL_Texture*> textures_;
};

void BM_RaceFrameDraw(benchmark::State& state) {
    RaceRun run(offscreen, kTrack4);
    if (!run.ready()) return state.SkipWithError("no offscreen renderer, or no track 4");
    auto* platform = dynamic_cast<engine::sdl::SdlPlatform*>(&run.engine->platform());
    if (!platform) return state.SkipWithError("not the SDL platform");
    run.startDriving();
    for (int frame = 0; frame < 180; ++frame) run.engine->step();  // under way, textures made
    VisibleSprites visible(run.engine->stage());
    PlainDraw plain(platform->sdlRenderer());

    double engineMs = 0, plainMs = 0, sprites = 0, drawnByEngine = 0;
    for (auto _ : state) {
        run.engine->step();  // the race moves on (and is drawn once, untimed)
        const auto& shown = visible.now();
        sprites += static_cast<double>(shown.size());
        const double drawn = millisecondsOf([&] { platform->render(run.engine->stage()); });
        plainMs += millisecondsOf([&] { plain.frame(shown); });
        drawnByEngine += platform->renderer().lastFrame().drawn;
        engineMs += drawn;
        state.SetIterationTime(drawn / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engineMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["ratio"] = engineMs / plainMs;
    state.counters["sprites"] = sprites / n;
    state.counters["drawn_by_engine"] = drawnByEngine / n;
}
BENCHMARK(BM_RaceFrameDraw)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

void BM_MinimapDraw(benchmark::State& state) {
    RaceRun run(offscreen, kTrack4);
    if (!run.ready() || !run.race()->minimap()) return state.SkipWithError("no race or no map");
    run.startDriving();
    for (int frame = 0; frame < 180; ++frame) run.engine->step();
    Minimap& map = *run.race()->minimap();
    engine::Platform& platform = run.engine->platform();

    double withMs = 0, withoutMs = 0;
    for (auto _ : state) {
        run.engine->step();
        map.setShown(false);
        withoutMs += millisecondsOf([&] { platform.render(run.engine->stage()); });
        map.setShown(true);
        const double drawn = millisecondsOf([&] { platform.render(run.engine->stage()); });
        withMs += drawn;
        state.SetIterationTime(drawn / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["with_map_ms"] = withMs / n;
    state.counters["without_map_ms"] = withoutMs / n;
    state.counters["map_ms"] = (withMs - withoutMs) / n;
    state.counters["ratio"] = withMs / withoutMs;
}
BENCHMARK(BM_MinimapDraw)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);

// ---- a whole race --------------------------------------------------------------------------

// The process's peak resident memory so far, in MB (VmHWM).
double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

void BM_WholeRace(benchmark::State& state) {
    double virtualMs = 0, wallMs = 0, cpuMs = 0;
    for (auto _ : state) {
        RaceRun run(headless, kTrack4);
        if (!run.ready()) return state.SkipWithError("track 4 cannot be raced here");
        const double start = run.engine->now();
        const double cpuStart = threadCpuMs();
        wallMs += millisecondsOf([&] {
            run.startDriving();
            while (run.game->engine.scenes().currentName() == "play" &&
                   run.engine->now() - start < 600000)
                run.engine->step();
        });
        cpuMs += threadCpuMs() - cpuStart;
        virtualMs += run.engine->now() - start;
        state.SetIterationTime(wallMs / 1000);
    }
    state.counters["virtual_s"] = virtualMs / 1000 / static_cast<double>(state.iterations());
    state.counters["speedup"] = virtualMs / wallMs;
    state.counters["speedup_cpu"] = virtualMs / cpuMs;
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WholeRace)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_HarnessRace(benchmark::State& state) {
    double virtualMs = 0, wallMs = 0, cpuMs = 0;
    for (auto _ : state) {
        RaceRun run(headless, {1, 1, 1});
        if (!run.ready()) return state.SkipWithError("track 1 cannot be raced here");
        engine::harness::Harness& harness = run.runtime->harness();
        const double start = run.engine->now();
        engine::harness::StepResult result;
        const double cpuStart = threadCpuMs();
        wallMs += millisecondsOf([&] {
            for (const char* step :
                 {R"({"until": {"gameState": "playing"}, "within": 5000})",
                  R"({"autopilot": true})", R"({"until": {"text": "you win!"}, "within": 600000})"})
                if (result.ok) result = harness.runStep(engine::harness::Json::parse(step));
        });
        cpuMs += threadCpuMs() - cpuStart;
        if (!result.ok) return state.SkipWithError(result.failure.c_str());
        virtualMs += run.engine->now() - start;
        state.SetIterationTime(wallMs / 1000);
    }
    state.counters["virtual_s"] = virtualMs / 1000 / static_cast<double>(state.iterations());
    state.counters["speedup"] = virtualMs / wallMs;
    state.counters["speedup_cpu"] = virtualMs / cpuMs;
}
BENCHMARK(BM_HarnessRace)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace skidline::race

BENCHMARK_MAIN();
