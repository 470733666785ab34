// What a race frame costs to draw with the software renderer, against a bare baseline in the
// same run: the same visible sprites drawn upright with plain SDL_RenderCopy.
//
// The scene is shaped like a race: 2500 ground tiles (590 x 590) in one group, about 20 of
// them on screen; 200 track pieces and obstacles at fixed turns, about 40 on screen, among
// them eight 1321 x 670 and eight 70 x 995; two turning cars; twelve fading skid marks;
// 25 glyphs of HUD text; eight controls. The images are made for the benchmark in a temporary
// folder, not taken from the game's art.
//
// Counters: engine_ms and plain_ms per frame and their ratio; for the tiles, the frame of the
// whole group against a group of only the tiles on screen.

#include "engine/display/resources.h"
#include "engine/engine.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/system/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace skidline::engine::sdl {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kTilesPerSide = 50;
// Tiles overlap so that about 20 are on screen at once.
constexpr float kTileStride = 320;

// Writes a PNG whose pixels come from `paint(x, y)` as 0xAARRGGBB.
template <typename Paint>
void writeImage(const fs::path& file, int w, int h, Paint paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) row[x] = paint(x, y);
    }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// A road-like piece: an opaque band with soft, see-through edges across its short side.
Uint32 piecePixel(int x, int y, int w, int h) {
    bool across = w > h;
    float t = across ? static_cast<float>(y) / h : static_cast<float>(x) / w;
    float edge = std::min(t, 1 - t) * 10;
    auto alpha = static_cast<Uint32>(std::clamp(edge, 0.0f, 1.0f) * 255);
    Uint32 grey = 80 + ((x / 16 + y / 16) % 2) * 20;
    return alpha << 24 | grey << 16 | grey << 8 | grey;
}

// A round spot, opaque inside and clear outside, for cars, marks, glyphs and controls.
Uint32 spotPixel(int x, int y, int w, int h, Uint32 rgb) {
    float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
    return (dx * dx + dy * dy < 0.25f ? 0xFF000000u : 0u) | rgb;
}

struct Sprite {
    std::shared_ptr<Image> image;
    bool onScreen = false;
};

class DrawScene {
  public:
    explicit DrawScene(SdlPlatform::Options options) {
        log.setEcho(false);
        folder = fs::temp_directory_path() / ("skidline_bench_draw_" + std::to_string(getpid()));
        fs::create_directories(folder / "Images");
        writeImages();
        options.width = kWidth;
        options.height = kHeight;
        auto made = SdlPlatform::open(log, std::move(options));
        if (!made) return;
        platform = made.get();
        engine = std::make_unique<Engine>(log, std::move(made), folder);
        build();
    }
    ~DrawScene() {
        for (auto& [texture, sdl] : plainTextures) SDL_DestroyTexture(sdl);
        engine.reset();
        fs::remove_all(folder);
    }

    bool ready() const { return engine != nullptr; }

    // One race-like frame through the engine: the cars turn, the marks fade, the camera sways.
    void engineFrame() {
        ++frame;
        cars[0]->rotation += 2.5f;
        cars[1]->rotation -= 1.5f;
        for (auto& mark : marks) mark->alpha = mark->alpha > 0.1f ? mark->alpha - 0.01f : 1;
        float sway = frame % 2 ? 1.0f : -1.0f;
        tiles->x += sway;
        engine->step();
    }

    // The bare baseline: every sprite that is on screen, upright, with plain SDL_RenderCopy.
    void plainFrame(const std::vector<Sprite*>& sprites) {
        SDL_Renderer* r = platform->sdlRenderer();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (Sprite* sprite : sprites) {
            const Image& image = *sprite->image;
            float cx, cy;
            image.contentPosition(cx, cy);
            SDL_Rect dst{static_cast<int>(std::lround(cx - image.width() / 2)),
                         static_cast<int>(std::lround(cy - image.height() / 2)),
                         static_cast<int>(image.width()), static_cast<int>(image.height())};
            SDL_RenderCopy(r, plainTexture(image.texture()), nullptr, &dst);
        }
        SDL_RenderPresent(r);
    }

    // Waits until the renderer has really drawn what it was given; an accelerated renderer
    // works on behind the caller's back otherwise.
    void finish() {
        Uint32 pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(platform->sdlRenderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }

    // Shows either the whole tile group or the copy holding only the tiles on screen, and
    // nothing else of the race.
    void showOnlyTiles(bool all) {
        world->isVisible = false;
        hud->isVisible = false;
        tiles->isVisible = all;
        visibleTiles->isVisible = !all;
    }
    void showRace() {
        world->isVisible = hud->isVisible = tiles->isVisible = true;
        visibleTiles->isVisible = false;
    }

    std::vector<Sprite*> raceOnScreen() {
        std::vector<Sprite*> out;
        for (auto& s : sprites)
            if (s.onScreen) out.push_back(&s);
        return out;
    }
    std::vector<Sprite*> tilesOnScreen() {
        std::vector<Sprite*> out;
        for (auto& s : tileSprites)
            if (s.onScreen) out.push_back(&s);
        return out;
    }

    Log log;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;

  private:
    void writeImages() {
        writeImage(folder / "Images/tile.png", 590, 590, [](int x, int y) {
            Uint32 g = 100 + (x * 7 + y * 13) % 40;
            return 0xFF000000u | (g / 2) << 16 | g << 8 | (g / 3);
        });
        writeImage(folder / "Images/long.png", 1321, 670,
                   [](int x, int y) { return piecePixel(x, y, 1321, 670); });
        writeImage(folder / "Images/tall.png", 70, 995,
                   [](int x, int y) { return piecePixel(x, y, 70, 995); });
        writeImage(folder / "Images/piece.png", 300, 220,
                   [](int x, int y) { return piecePixel(x, y, 300, 220); });
        writeImage(folder / "Images/car.png", 64, 128,
                   [](int x, int y) { return spotPixel(x, y, 64, 128, 0xC02020); });
        writeImage(folder / "Images/mark.png", 20, 40,
                   [](int x, int y) { return spotPixel(x, y, 20, 40, 0x101010); });
        writeImage(folder / "Images/glyph.png", 40, 56,
                   [](int x, int y) { return spotPixel(x, y, 40, 56, 0xFFFFFF); });
        writeImage(folder / "Images/control.png", 160, 160,
                   [](int x, int y) { return spotPixel(x, y, 160, 160, 0x2040C0); });
    }

    std::shared_ptr<Image> add(std::vector<Sprite>& into, const GroupPtr& group,
                               const std::string& file, float x, float y, float rotation = 0) {
        auto image = Image::make(engine->resources().image("Images/" + file + ".png"));
        image->x = x;
        image->y = y;
        image->rotation = rotation;
        group->insert(image);
        into.push_back({image});
        return image;
    }

    void build() {
        Stage& stage = engine->stage();
        tiles = Group::make();
        visibleTiles = Group::make();
        world = Group::make();
        hud = Group::make();
        for (const auto& g : {tiles, visibleTiles, world, hud}) stage.insert(g);

        float firstTile = -(kTilesPerSide / 2) * kTileStride + kWidth / 2.0f;
        for (int row = 0; row < kTilesPerSide; ++row)
            for (int col = 0; col < kTilesPerSide; ++col)
                add(tileSprites, tiles, "tile", firstTile + col * kTileStride,
                    firstTile + row * kTileStride - (kWidth - kHeight) / 2.0f);

        // Pieces at arbitrary fixed turns: 40 on screen, the rest spread over the track.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> turn(0, 360), onX(0, kWidth), onY(0, kHeight),
            far(-12000, 12000);
        auto place = [&](const std::string& file, bool shown) {
            float x = shown ? onX(random) : far(random), y = shown ? onY(random) : far(random);
            if (!shown && std::abs(x - kWidth / 2) < 2000 && std::abs(y - kHeight / 2) < 2000)
                x += 6000;  // keep the off-screen ones well off screen
            add(sprites, world, file, x, y, turn(random))->staticRotation = true;
        };
        for (int i = 0; i < 200; ++i) {
            bool shown = i < 40;
            place(i % 25 == 0 || (shown && i < 8) ? "long"
                  : (shown && i < 16)             ? "tall"
                                                  : "piece",
                  shown);
        }
        for (int i = 0; i < 12; ++i) {
            auto mark = add(sprites, world, "mark", 600 + i * 6, 420 - i * 9, 10 + i * 4);
            mark->staticRotation = true;
            mark->alpha = 1 - i / 12.0f;
            marks.push_back(mark);
        }
        cars.push_back(add(sprites, world, "car", 640, 360, 30));
        cars.push_back(add(sprites, world, "car", 760, 300, 300));
        for (int i = 0; i < 25; ++i) add(sprites, hud, "glyph", 60 + i * 42, 40);
        for (int i = 0; i < 8; ++i) add(sprites, hud, "control", 100 + i * 150, 640);

        for (auto& tile : tileSprites) {
            tile.onScreen = onScreen(*tile.image);
            if (tile.onScreen) {
                auto copy = Image::make(tile.image->texture());
                copy->x = tile.image->x;
                copy->y = tile.image->y;
                visibleTiles->insert(copy);
            }
        }
        for (auto& sprite : sprites) sprite.onScreen = onScreen(*sprite.image);
        for (auto& tile : tileSprites)
            if (tile.onScreen) sprites.push_back(tile);
    }

    // Whether any part of the turned box is on screen, by the box's corners in content units.
    static bool onScreen(const Image& image) {
        float xs[4], ys[4];
        int i = 0;
        for (float u : {0.0f, image.width()})
            for (float v : {0.0f, image.height()}) {
                image.localToContent(u, v, xs[i], ys[i]);
                ++i;
            }
        return *std::max_element(xs, xs + 4) > 0 &&
               *std::min_element(xs, xs + 4)<kWidth&& * std::max_element(ys, ys + 4)> 0 &&
               *std::min_element(ys, ys + 4) < kHeight;
    }

    SDL_Texture* plainTexture(const std::shared_ptr<Texture>& texture) {
        auto& made = plainTextures[texture.get()];
        if (!made)
            made = SDL_CreateTextureFromSurface(platform->sdlRenderer(),
                                                static_cast<SDL_Surface*>(texture->surface()));
        return made;
    }

    fs::path folder;
    GroupPtr tiles, visibleTiles, world, hud;
    std::vector<Sprite> tileSprites, sprites;
    std::vector<std::shared_ptr<Image>> cars, marks;
    std::map<const Texture*, SDL_Texture*> plainTextures;
    long frame = 0;
};

double millisecondsOf(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Runs `measured` and `baseline` in turn each iteration; the iteration time is `measured`'s.
void compare(benchmark::State& state, const std::function<void()>& measured,
             const std::function<void()>& baseline, const char* measuredName,
             const char* baselineName) {
    for (int i = 0; i < 5; ++i) measured(), baseline();  // caches and uploads are made here
    double measuredMs = 0, baselineMs = 0;
    for (auto _ : state) {
        double m = millisecondsOf(measured);
        baselineMs += millisecondsOf(baseline);
        measuredMs += m;
        state.SetIterationTime(m / 1000);
    }
    double n = static_cast<double>(state.iterations());
    state.counters[measuredName] = measuredMs / n;
    state.counters[baselineName] = baselineMs / n;
    state.counters["ratio"] = measuredMs / baselineMs;
}

SdlPlatform::Options offscreen() {
    SdlPlatform::Options options;
    options.flavour = SdlPlatform::Flavour::Offscreen;
    options.virtualClock = true;
    return options;
}

void BM_RaceFrameAgainstPlainDraw(benchmark::State& state) {
    DrawScene scene(offscreen());
    if (!scene.ready()) return state.SkipWithError("no offscreen renderer");
    scene.showRace();
    auto onScreen = scene.raceOnScreen();
    compare(
        state, [&] { scene.engineFrame(); }, [&] { scene.plainFrame(onScreen); }, "engine_ms",
        "plain_ms");
    state.counters["on_screen"] = static_cast<double>(onScreen.size());
    state.counters["rotated_copies"] =
        static_cast<double>(scene.platform->renderer().rotatedCopies().count());
}
BENCHMARK(BM_RaceFrameAgainstPlainDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TileGroupAgainstOnlyTheVisibleTiles(benchmark::State& state) {
    DrawScene scene(offscreen());
    if (!scene.ready()) return state.SkipWithError("no offscreen renderer");
    compare(
        state,
        [&] {
            scene.showOnlyTiles(true);
            scene.engineFrame();
        },
        [&] {
            scene.showOnlyTiles(false);
            scene.engineFrame();
        },
        "all_2500_ms", "visible_only_ms");
    state.counters["on_screen"] = static_cast<double>(scene.tilesOnScreen().size());
}
BENCHMARK(BM_TileGroupAgainstOnlyTheVisibleTiles)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same race frame in a window with the accelerated renderer, where the machine has one.
void BM_RaceFrameAccelerated(benchmark::State& state) {
    SdlPlatform::Options options;
    options.vsync = false;
    DrawScene scene(std::move(options));
    if (!scene.ready()) return state.SkipWithError("no window can be opened here");
    if (scene.platform->renderer().software())
        return state.SkipWithError("no accelerated renderer here");
    scene.showRace();
    auto onScreen = scene.raceOnScreen();
    compare(
        state,
        [&] {
            scene.engineFrame();
            scene.finish();
        },
        [&] {
            scene.plainFrame(onScreen);
            scene.finish();
        },
        "engine_ms", "plain_ms");
    state.SetLabel(scene.platform->rendererName());
}
BENCHMARK(BM_RaceFrameAccelerated)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skidline::engine::sdl

BENCHMARK_MAIN();
