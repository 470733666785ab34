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

// The canvas's bands of visible pixels, `kBandRows` high, each as narrow as its pixels allow,
// read from the renderer's target (the canvas) a band's rows at a time. False when it cannot
// be read.
bool visibleBands(SDL_Renderer* renderer, int w, int h, std::vector<SDL_Rect>& bands) {
    std::vector<Uint32> rows(static_cast<size_t>(w) * kBandRows);
    auto alphaAt = [&](int x, int y) {
        return static_cast<Uint8>(rows[static_cast<size_t>(y) * w + x] >> 24);
    };
    for (int top = 0; top < h; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, h);
        SDL_Rect strip{0, top, w, bottom - top};
        if (SDL_RenderReadPixels(renderer, &strip, SDL_PIXELFORMAT_ARGB8888, rows.data(), w * 4) !=
            0)
            return false;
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

bool RotatedCopies::make(SDL_Texture* source, float degrees, float width, float height,
                         SDL_RendererFlip flip, RotatedCopy& copy) {
    double rad = degrees * kPi / 180.0;
    double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    // One spare pixel each side keeps the smoothed edge from being cut off; a size a rounding
    // error above a whole number is that number.
    auto whole = [](double extent) { return static_cast<int>(std::ceil(extent - 0.01)) + 2; };
    const int canvasW = whole(width * c + height * s);
    const int canvasH = whole(width * s + height * c);
    SDL_Texture* canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, canvasW, canvasH);
    if (!canvas) return false;

    // The copy takes the source's own pixels: no tint, no fade, no blending into the canvas,
    // and smoothing for the turn; whatever the source was set to is put back afterwards.
    SDL_BlendMode blend;
    Uint8 r, g, b, a;
    SDL_ScaleMode scale;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_GetTextureScaleMode(source, &scale);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);

    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, canvas);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // At whole pixels: the software renderer truncates, and a picture a hair above its row
    // would lose its last one.
    SDL_FRect dst{std::round((canvasW - width) / 2), std::round((canvasH - height) / 2), width,
                  height};
    SDL_RenderCopyExF(renderer_, source, nullptr, &dst, degrees, nullptr, flip);
    // Turned now, so that the renderer's own scratch pictures for the turn are gone before the
    // copy is read back.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureScaleMode(source, scale);

    copy.width = canvasW;
    copy.height = canvasH;
    std::vector<SDL_Rect> visible;
    SDL_Surface* packed = nullptr;
    if (visibleBands(renderer_, canvasW, canvasH, visible)) {
        if (visible.empty()) visible = {{0, 0, 1, 1}};  // wholly transparent: one pixel
        int packedW = 0, packedH = 0;
        copy.bands = packBands(visible, packedW, packedH);
        packed = SDL_CreateRGBSurfaceWithFormat(0, packedW, packedH, 32, SDL_PIXELFORMAT_ARGB8888);
        // Each band read straight to its place in the copy: the whole canvas is never read.
        for (const CopyBand& band : copy.bands) {
            if (!packed) break;
            auto* to = static_cast<Uint8*>(packed->pixels) + band.inTexture.y * packed->pitch +
                       band.inTexture.x * 4;
            if (SDL_RenderReadPixels(renderer_, &band.onCanvas, SDL_PIXELFORMAT_ARGB8888, to,
                                     packed->pitch) != 0) {
                SDL_FreeSurface(packed);
                packed = nullptr;
            }
        }
    }
    SDL_SetRenderTarget(renderer_, previous);
    if (!packed) {
        // Kept whole: every pixel drawn, as one band.
        SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_BLEND);
        copy.texture = canvas;
        copy.bands = {{{0, 0, canvasW, canvasH}, {0, 0}}};
        return true;
    }
    SDL_DestroyTexture(canvas);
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
