#include "engine/platform/sdl/rotated_copies.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace skidline::engine::sdl {

namespace {
constexpr double kPi = 3.14159265358979323846;

size_t canvasBytes(const RotatedCopy& c) {
    return static_cast<size_t>(c.width) * c.height * 4;
}
}  // namespace

size_t RotatedCopies::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>{}(k.texture);
    for (int v : {k.centiDegrees, k.quarterWidth, k.quarterHeight, k.flip})
        h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

RotatedCopies::RotatedCopies(SDL_Renderer* renderer, RendererLife life, size_t budgetBytes)
    : renderer_(renderer), life_(std::move(life)), budget_(budgetBytes) {}

const RotatedCopy* RotatedCopies::get(const std::shared_ptr<Texture>& owner, SDL_Texture* source,
                                      float degrees, float width, float height,
                                      SDL_RendererFlip flip, long frame) {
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

    double rad = turn * kPi / 180.0;
    double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    // One spare pixel each side keeps the smoothed edge from being cut off.
    int canvasW = static_cast<int>(std::ceil(width * c + height * s)) + 2;
    int canvasH = static_cast<int>(std::ceil(width * s + height * c)) + 2;
    SDL_Texture* texture = make(source, turn, width, height, flip, canvasW, canvasH);
    if (!texture) return nullptr;
    ++made_;

    Entry entry{owner, TextureHandle(texture, life_), RotatedCopy{texture, canvasW, canvasH},
                frame};
    if (found != copies_.end()) {
        bytes_ -= canvasBytes(found->second.copy);
        copies_.erase(found);
    }
    bytes_ += canvasBytes(entry.copy);
    auto [at, inserted] = copies_.emplace(key, std::move(entry));
    return &at->second.copy;
}

SDL_Texture* RotatedCopies::make(SDL_Texture* source, float degrees, float width, float height,
                                 SDL_RendererFlip flip, int canvasW, int canvasH) {
    SDL_Texture* canvas = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, canvasW, canvasH);
    if (!canvas) return nullptr;
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_BLEND);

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
    SDL_FRect dst{(canvasW - width) / 2, (canvasH - height) / 2, width, height};
    SDL_RenderCopyExF(renderer_, source, nullptr, &dst, degrees, nullptr, flip);
    SDL_SetRenderTarget(renderer_, previous);

    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetTextureScaleMode(source, scale);
    return canvas;
}

void RotatedCopies::sweep() {
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.owner.expired()) {
            bytes_ -= canvasBytes(it->second.copy);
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
        if (bytes_ <= budget_) break;
        auto it = copies_.find(key);
        bytes_ -= canvasBytes(it->second.copy);
        copies_.erase(it);
    }
}

}  // namespace skidline::engine::sdl
