// What making one rotated copy costs on the software renderer, against a bare baseline in the
// same run: uploading the same picture once, upright, with SDL_CreateTextureFromSurface.
//
// Pictures of the sizes and turns a race copies (a 1024 x 256 obstacle at 55 degrees, a
// 1321 x 670 track piece at a quarter turn, 560 x 538 at 193, 512 x 512 at 288), opaque with
// soft see-through edges across their short side, as a road piece is; made for the benchmark,
// not taken from the game's art.
//
// - TurnedCopy: the picture's pixels at hand (a run of copies of one picture).
// - TurnedCopyDecodingFirst: decoded from its PNG first, as a picture copied anew in a race is.
//
// Counters: copy_ms and upload_ms per picture and their ratio.

#include "engine/display/resources.h"
#include "engine/platform/sdl/rotated_copies.h"
#include "engine/system/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace skidline::engine::sdl {
namespace {

namespace fs = std::filesystem;

struct Shape {
    int w, h;
    float degrees;
};
constexpr Shape kShapes[] = {{1024, 256, 55}, {1321, 670, 90}, {560, 538, 193}, {512, 512, 288}};

SDL_Surface* piece(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const bool across = w > h;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const float t = across ? static_cast<float>(y) / h : static_cast<float>(x) / w;
            const auto alpha =
                static_cast<Uint32>(std::clamp(std::min(t, 1 - t) * 10, 0.0f, 1.0f) * 255);
            const Uint32 grey = 80 + ((x / 16 + y / 16) % 2) * 20 + (x * 7 + y * 13) % 9;
            row[x] = alpha << 24 | grey << 16 | grey << 8 | grey;
        }
    }
    return s;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

class CopyBench {
  public:
    explicit CopyBench(const Shape& shape) : shape_(shape) {
        log_.setEcho(false);
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        folder_ = fs::temp_directory_path() / ("skidline_bench_copies_" + std::to_string(getpid()));
        fs::create_directories(folder_ / "Images");
        SDL_Surface* pixels = piece(shape.w, shape.h);
        IMG_SavePNG(pixels, (folder_ / "Images" / "piece.png").string().c_str());
        resources_ = std::make_unique<Resources>(log_, folder_);
        inMemory_ = Texture::adopt(pixels, "piece");
        fromFile_ = resources_->image("Images/piece.png");
    }
    ~CopyBench() {
        inMemory_.reset();
        fromFile_.reset();
        resources_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        fs::remove_all(folder_);
    }
    bool ready() const { return renderer_ && fromFile_; }

    // One copy made from nothing kept, in ms.
    double copy(bool decodingFirst) {
        const auto& owner = decodingFirst ? fromFile_ : inMemory_;
        if (decodingFirst) owner->releasePixels();
        RotatedCopies copies(renderer_, life_);
        const auto start = std::chrono::steady_clock::now();
        const bool made = copies.get(owner, shape_.degrees, static_cast<float>(shape_.w),
                                     static_cast<float>(shape_.h), SDL_FLIP_NONE, 1) != nullptr;
        const double ms = msSince(start);
        return made ? ms : -1;
    }
    double upload() {
        const auto start = std::chrono::steady_clock::now();
        SDL_Texture* texture = SDL_CreateTextureFromSurface(
            renderer_, static_cast<SDL_Surface*>(inMemory_->surface()));
        const double ms = msSince(start);
        SDL_DestroyTexture(texture);
        return ms;
    }

  private:
    Shape shape_;
    Log log_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererLife life_ = std::make_shared<const int>(0);
    fs::path folder_;
    std::unique_ptr<Resources> resources_;
    std::shared_ptr<Texture> inMemory_, fromFile_;
};

void measure(benchmark::State& state, bool decodingFirst) {
    const Shape& shape = kShapes[state.range(0)];
    CopyBench bench(shape);
    if (!bench.ready()) return state.SkipWithError("no software renderer");
    double copyMs = 0, uploadMs = 0;
    for (auto _ : state) {
        const double ms = bench.copy(decodingFirst);
        if (ms < 0) return state.SkipWithError("no copy made");
        copyMs += ms;
        uploadMs += bench.upload();
        state.SetIterationTime(ms / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["copy_ms"] = copyMs / n;
    state.counters["upload_ms"] = uploadMs / n;
    state.counters["ratio"] = copyMs / uploadMs;
    state.SetLabel(std::to_string(shape.w) + "x" + std::to_string(shape.h) + "@" +
                   std::to_string(static_cast<int>(shape.degrees)));
}

void BM_TurnedCopy(benchmark::State& state) {
    measure(state, false);
}
BENCHMARK(BM_TurnedCopy)->DenseRange(0, 3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TurnedCopyDecodingFirst(benchmark::State& state) {
    measure(state, true);
}
BENCHMARK(BM_TurnedCopyDecodingFirst)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skidline::engine::sdl

BENCHMARK_MAIN();
