#include "engine/platform/sdl/rotated_copies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace skidline::engine::sdl {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Rows per band: fewer draws against less transparent area drawn.
constexpr int kBandRows = 8;

// The canvas's bands of visible pixels, `kBandRows` high, each as narrow as its pixels allow;
// `readRows(strip, pixels)` gives a strip of the canvas's pixels, false when it cannot.
using RowReader = std::function<bool(const SDL_Rect&, Uint32*)>;
bool visibleBands(const RowReader& readRows, int w, int h, std::vector<SDL_Rect>& bands) {
    std::vector<Uint32> rows(static_cast<size_t>(w) * kBandRows);
    auto alphaAt = [&](int x, int y) {
        return static_cast<Uint8>(rows[static_cast<size_t>(y) * w + x] >> 24);
    };
    for (int top = 0; top < h; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, h);
        SDL_Rect strip{0, top, w, bottom - top};
        if (!readRows(strip, rows.data())) return false;
        int left = w, right = -1;
        for (int y = 0; y < strip.h; ++y) {
            int x = 0;
            while (x < left && alphaAt(x, y) == 0) ++x;
            left = std::min(left, x);
            int r = w - 1;
            while (r > right && alphaAt(r, y) == 0) --r;
            right = std::max(right, r);
        }
        if (right < left) continue;
        // A band as wide as the one above joins it: one draw instead of two.
        if (!bands.empty() && bands.back().y + bands.back().h == top && bands.back().x == left &&
            bands.back().w == right - left + 1) {
            bands.back().h += bottom - top;
            continue;
        }
        bands.push_back({left, top, right - left + 1, bottom - top});
    }
    return true;
}

// Lays the bands out in the texture: in rows of bands of one height, widest first, each row no
// wider than the widest band. The narrow bands of a turned picture share rows, so the texture
// holds little more than its visible pixels. Gives the texture's size.
std::vector<CopyBand> packBands(const std::vector<SDL_Rect>& bands, int& width, int& height) {
    std::vector<CopyBand> packed;
    packed.reserve(bands.size());
    width = 0;
    for (const SDL_Rect& band : bands) {
        packed.push_back({band, {0, 0}});
        width = std::max(width, band.w);
    }
    std::vector<CopyBand*> widestFirst;
    for (CopyBand& band : packed) widestFirst.push_back(&band);
    std::stable_sort(widestFirst.begin(), widestFirst.end(),
                     [](const auto* x, const auto* y) { return x->onCanvas.w > y->onCanvas.w; });
    struct Row {
        int y, height, used;
    };
    std::vector<Row> rows;
    height = 0;
    for (CopyBand* band : widestFirst) {
        const SDL_Rect& on = band->onCanvas;
        auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
            return r.height == on.h && r.used + on.w <= width;
        });
        if (row == rows.end()) {
            rows.push_back({height, on.h, 0});
            height += on.h;
            row = rows.end() - 1;
        }
        band->inTexture = {row->used, row->y};
        row->used += on.w;
    }
    return packed;
}
}  // namespace

size_t RotatedCopies::bytesOf(const RotatedCopy& copy) {
    int w = 0, h = 0;
    if (copy.texture) SDL_QueryTexture(copy.texture, nullptr, nullptr, &w, &h);
    return static_cast<size_t>(w) * h * 4;
}

size_t RotatedCopies::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.texture);
    for (int v : {k.centiDegrees, k.quarterWidth, k.quarterHeight, k.flip})
        h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

RotatedCopies::RotatedCopies(SDL_Renderer* renderer, RendererLife life, size_t budgetBytes)
    : renderer_(renderer), life_(std::move(life)), budget_(budgetBytes) {}

const RotatedCopy* RotatedCopies::get(const std::shared_ptr<Texture>& owner, const Source& source,
                                      float degrees, float width, float height,
                                      SDL_RendererFlip flip, long frame, bool atOnce) {
    float turn = std::fmod(degrees, 360.0f);
    if (turn < 0) turn += 360.0f;
    Key key{owner.get(), static_cast<int>(std::lround(turn * 100)),
            static_cast<int>(std::lround(width * 4)), static_cast<int>(std::lround(height * 4)),
            static_cast<int>(flip)};
    auto found = copies_.find(key);
    if (found != copies_.end() && found->second.owner.lock() == owner) {
        found->second.lastUsed = frame;
        return &found->second.copy;
    }

    if (!atOnce) {
        auto [asked, first] = asked_.try_emplace(key, frame);
        const bool settled = !first && asked->second == frame - 1;
        asked->second = frame;
        if (!settled) return nullptr;
        asked_.erase(asked);
    }
    SDL_Texture* from = source();
    RotatedCopy copy;
    if (!from || !make(from, turn, width, height, flip, copy)) return nullptr;
    ++made_;

    Entry entry{owner, TextureHandle(copy.texture, life_), std::move(copy), frame};
    if (found != copies_.end()) {
        bytes_ -= bytesOf(found->second.copy);
        copies_.erase(found);
    }
    bytes_ += bytesOf(entry.copy);
    auto [at, inserted] = copies_.emplace(key, std::move(entry));
    return &at->second.copy;
}

namespace {
// The source set to give its own pixels: no tint, no fade, no blending, smoothed when resized;
// what it was set to comes back when this goes.
class PlainSource {
  public:
    explicit PlainSource(SDL_Texture* source) : source_(source) {
        SDL_GetTextureBlendMode(source, &blend_);
        SDL_GetTextureColorMod(source, &r_, &g_, &b_);
        SDL_GetTextureAlphaMod(source, &a_);
        SDL_GetTextureScaleMode(source, &scale_);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(source, 255, 255, 255);
        SDL_SetTextureAlphaMod(source, 255);
        SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    }
    ~PlainSource() {
        SDL_SetTextureBlendMode(source_, blend_);
        SDL_SetTextureColorMod(source_, r_, g_, b_);
        SDL_SetTextureAlphaMod(source_, a_);
        SDL_SetTextureScaleMode(source_, scale_);
    }
    PlainSource(const PlainSource&) = delete;
    PlainSource& operator=(const PlainSource&) = delete;

  private:
    SDL_Texture* source_;
    SDL_BlendMode blend_;
    Uint8 r_, g_, b_, a_;
    SDL_ScaleMode scale_;
};

// 0 to 3 for a turn by a whole number of quarters, -1 otherwise.
int quarterTurns(float degrees) {
    const float quarters = degrees / 90.0f;
    if (quarters != std::floor(quarters)) return -1;
    return static_cast<int>(quarters) % 4;
}

// Where the software renderer puts a `w` x `h` picture it turns by `quarters` about the centre
// of the box `dst` it was given (its box is truncated to whole pixels, its centre is not): the
// box of the turned pixel centres, rounded outwards as it rounds them.
SDL_Rect quarterTurnedBox(const SDL_FRect& dst, int w, int h, int quarters) {
    const double rad = quarters * 90.0 * (kPi / 180.0);
    const double sine = std::sin(rad), cosine = std::cos(rad);
    const double cx = dst.w / 2.0f, cy = dst.h / 2.0f;
    double minX = 1e300, minY = 1e300;
    for (auto [px, py] :
         {std::pair{0.5, 0.5}, {w - 0.5, 0.5}, {0.5, h - 0.5}, {w - 0.5, h - 0.5}}) {
        const double sx = px - cx, sy = py - cy;
        minX = std::min(minX, cosine * sx - sine * sy + cx);
        minY = std::min(minY, sine * sx + cosine * sy + cy);
    }
    const bool across = quarters % 2 == 1;
    return {static_cast<int>(dst.x) + static_cast<int>(std::floor(minX)),
            static_cast<int>(dst.y) + static_cast<int>(std::floor(minY)), across ? h : w,
            across ? w : h};
}

// Where pixel (x, y) of a `w` x `h` picture goes when it is flipped as the renderer flips a
// turned picture (about the picture's own axes), then turned clockwise by `quarters`.
SDL_Point quarterTurned(int x, int y, int w, int h, int quarters, SDL_RendererFlip flip) {
    if (flip & SDL_FLIP_HORIZONTAL) x = w - 1 - x;
    if (flip & SDL_FLIP_VERTICAL) y = h - 1 - y;
    return quarters == 0   ? SDL_Point{x, y}
           : quarters == 1 ? SDL_Point{h - 1 - y, x}
           : quarters == 2 ? SDL_Point{w - 1 - x, h - 1 - y}
                           : SDL_Point{y, w - 1 - x};
}
}  // namespace

bool RotatedCopies::make(SDL_Texture* source, float degrees, float width, float height,
                         SDL_RendererFlip flip, RotatedCopy& copy) {
    double rad = degrees * kPi / 180.0;
    double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    // One spare pixel each side keeps the smoothed edge from being cut off; a size a rounding
    // error above a whole number is that number.
    auto whole = [](double extent) { return static_cast<int>(std::ceil(extent - 0.01)) + 2; };
    const int canvasW = whole(width * c + height * s);
    const int canvasH = whole(width * s + height * c);
    // At whole pixels: the software renderer truncates, and a picture a hair above its row
    // would lose its last one.
    const SDL_FRect dst{std::round((canvasW - width) / 2), std::round((canvasH - height) / 2),
                        width, height};
    copy.width = canvasW;
    copy.height = canvasH;
    const int quarters = quarterTurns(degrees);
    if (quarters >= 0) return makeQuarterTurn(source, dst, quarters, flip, copy);

    SDL_Texture* canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, canvasW, canvasH);
    if (!canvas) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    {
        PlainSource plain(source);
        SDL_RenderCopyExF(renderer_, source, nullptr, &dst, degrees, nullptr, flip);
        // Turned now, so that the renderer's own scratch pictures for the turn are gone before
        // the copy is read back.
        SDL_RenderFlush(renderer_);
    }
    auto readCanvas = [this](const SDL_Rect& area, Uint8* to, int pitch) {
        return SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, to, pitch) == 0;
    };
    SDL_Surface* packed = packedCopy(readCanvas, canvasW, canvasH, copy);
    SDL_SetRenderTarget(renderer_, previous);
    if (!packed) {
        // Kept whole: every pixel drawn, as one band.
        SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_BLEND);
        copy.texture = canvas;
        copy.bands = {{{0, 0, canvasW, canvasH}, {0, 0}}};
        return true;
    }
    SDL_DestroyTexture(canvas);
    return upload(packed, copy);
}

bool RotatedCopies::makeQuarterTurn(SDL_Texture* source, const SDL_FRect& dst, int quarters,
                                    SDL_RendererFlip flip, RotatedCopy& copy) {
    // A quarter turn moves pixels without blending them: the picture is resized as the
    // renderer resizes it before a turn, onto a picture of its own size, and the turn is done
    // while reading it back, so no canvas or scratch picture as big as the turn is needed.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return false;
    SDL_Texture* resized =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!resized) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, resized);
    bool read = true;
    {
        PlainSource plain(source);
        SDL_Rect all{0, 0, w, h};
        read = SDL_RenderCopy(renderer_, source, nullptr, &all) == 0;
        SDL_RenderFlush(renderer_);
    }
    const SDL_Rect box = quarterTurnedBox(dst, w, h, quarters);
    SDL_Surface* turned =
        read ? SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_ARGB8888)
             : nullptr;
    // The resized picture read a few rows at a time, each pixel put where the turn takes it.
    std::vector<Uint32> rows(static_cast<size_t>(w) * kBandRows);
    for (int top = 0; turned && top < h; top += kBandRows) {
        SDL_Rect strip{0, top, w, std::min(kBandRows, h - top)};
        if (SDL_RenderReadPixels(renderer_, &strip, SDL_PIXELFORMAT_ARGB8888, rows.data(), w * 4) !=
            0) {
            SDL_FreeSurface(turned);
            turned = nullptr;
        }
        for (int y = 0; turned && y < strip.h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Point to = quarterTurned(x, top + y, w, h, quarters, flip);
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(turned->pixels) +
                                          to.y * turned->pitch)[to.x] =
                    rows[static_cast<size_t>(y) * w + x];
            }
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_DestroyTexture(resized);
    if (!turned) return false;

    // The canvas is clear but for the turned picture.
    auto readTurned = [&](const SDL_Rect& area, Uint8* to, int pitch) {
        for (int y = 0; y < area.h; ++y) {
            auto* out = reinterpret_cast<Uint32*>(to + y * pitch);
            const int ty = area.y + y - box.y;
            for (int x = 0; x < area.w; ++x) {
                const int tx = area.x + x - box.x;
                out[x] =
                    tx >= 0 && ty >= 0 && tx < box.w && ty < box.h
                        ? reinterpret_cast<const Uint32*>(
                              static_cast<const Uint8*>(turned->pixels) + ty * turned->pitch)[tx]
                        : 0;
            }
        }
        return true;
    };
    SDL_Surface* packed = packedCopy(readTurned, copy.width, copy.height, copy);
    SDL_FreeSurface(turned);
    return packed && upload(packed, copy);
}

SDL_Surface* RotatedCopies::packedCopy(const AreaReader& read, int canvasW, int canvasH,
                                       RotatedCopy& copy) {
    std::vector<SDL_Rect> visible;
    auto readRows = [&](const SDL_Rect& strip, Uint32* to) {
        return read(strip, reinterpret_cast<Uint8*>(to), strip.w * 4);
    };
    if (!visibleBands(readRows, canvasW, canvasH, visible)) return nullptr;
    if (visible.empty()) visible = {{0, 0, 1, 1}};  // wholly transparent: one pixel
    int packedW = 0, packedH = 0;
    copy.bands = packBands(visible, packedW, packedH);
    SDL_Surface* packed =
        SDL_CreateRGBSurfaceWithFormat(0, packedW, packedH, 32, SDL_PIXELFORMAT_ARGB8888);
    // Each band read straight to its place in the copy: the whole canvas is never read.
    for (const CopyBand& band : copy.bands) {
        if (!packed) break;
        auto* to = static_cast<Uint8*>(packed->pixels) + band.inTexture.y * packed->pitch +
                   band.inTexture.x * 4;
        if (!read(band.onCanvas, to, packed->pitch)) {
            SDL_FreeSurface(packed);
            packed = nullptr;
        }
    }
    return packed;
}

bool RotatedCopies::upload(SDL_Surface* packed, RotatedCopy& copy) {
    copy.texture = SDL_CreateTextureFromSurface(renderer_, packed);
    SDL_FreeSurface(packed);
    if (!copy.texture) return false;
    SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
    return true;
}

std::unordered_set<const Texture*> RotatedCopies::drawnSince(long frame) const {
    std::unordered_set<const Texture*> drawn;
    for (const auto& [key, entry] : copies_)
        if (entry.lastUsed >= frame) drawn.insert(key.texture);
    return drawn;
}

void RotatedCopies::sweep(long frame) {
    std::erase_if(asked_, [frame](const auto& entry) { return entry.second < frame - 1; });
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.owner.expired()) {
            bytes_ -= bytesOf(it->second.copy);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
    if (bytes_ <= budget_) return;
    std::vector<std::pair<long, Key>> byAge;
    byAge.reserve(copies_.size());
    for (auto& [key, entry] : copies_) byAge.push_back({entry.lastUsed, key});
    std::sort(byAge.begin(), byAge.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [used, key] : byAge) {
        // What the last frame showed stays: it would only be made again at once.
        if (bytes_ <= budget_ || used >= frame - 1) break;
        auto it = copies_.find(key);
        bytes_ -= bytesOf(it->second.copy);
        copies_.erase(it);
    }
}

}  // namespace skidline::engine::sdl
