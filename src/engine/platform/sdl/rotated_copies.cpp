#include "engine/platform/sdl/rotated_copies.h"

#include "engine/display/resources.h"
#include "engine/platform/sdl/turned_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace skidline::engine::sdl {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Rows per band: fewer draws against less transparent area drawn.
constexpr int kBandRows = 8;

// Above this a picture's decoded pixels go as soon as the frame that copied it is drawn: a car
// (128 KiB) is copied a few times a second and would be decoded each time, a track piece
// (up to 3.4 MiB) in a run of a few frames.
constexpr size_t kSmallPictureBytes = size_t{256} << 10;

// The canvas's bands of visible pixels, `kBandRows` high, each as narrow as the picture's
// visible pixels there allow.
std::vector<SDL_Rect> visibleBands(const TurnedPicture& picture, int w, int h) {
    auto shows = [&](int x, int y) { return (picture.pixel(x, y) >> 24) != 0; };
    std::vector<SDL_Rect> bands;
    for (int top = 0; top < h; top += kBandRows) {
        const int bottom = std::min(top + kBandRows, h);
        int left = w, right = -1;
        for (int y = top; y < bottom; ++y) {
            // Only what would widen the band is looked at.
            const auto [first, last] = picture.reach(y, w);
            int x = first;
            while (x <= last && x < left && !shows(x, y)) ++x;
            if (x > last) continue;
            left = std::min(left, x);
            int r = last;
            while (r > right && !shows(r, y)) --r;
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
    return bands;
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

const RotatedCopy* RotatedCopies::get(const std::shared_ptr<Texture>& owner, float degrees,
                                      float width, float height, SDL_RendererFlip flip, long frame,
                                      bool atOnce) {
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
    const auto* picture = static_cast<const SDL_Surface*>(owner->surface());
    if (!picture) return nullptr;
    sources_[owner.get()] = {owner, frame};
    RotatedCopy copy;
    if (!make(*picture, turn, width, height, flip, copy)) return nullptr;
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

}  // namespace

bool RotatedCopies::make(const SDL_Surface& picture, float degrees, float width, float height,
                         SDL_RendererFlip flip, RotatedCopy& copy) {
    if (picture.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&picture)) return false;
    double rad = degrees * kPi / 180.0;
    double c = std::abs(std::cos(rad)), s = std::abs(std::sin(rad));
    // One spare pixel each side, as the copies have always had; a size a rounding error above
    // a whole number is that number.
    auto whole = [](double extent) { return static_cast<int>(std::ceil(extent - 0.01)) + 2; };
    const int canvasW = whole(width * c + height * s);
    const int canvasH = whole(width * s + height * c);
    // Centred at whole pixels, as the game's pictures are drawn.
    const SDL_FRect dst{std::round((canvasW - width) / 2), std::round((canvasH - height) / 2),
                        width, height};
    copy.width = canvasW;
    copy.height = canvasH;
    TurnedPlacement placement{dst.x + dst.w / 2, dst.y + dst.h / 2, width, height, degrees, flip};
    if (const int quarters = quarterTurns(degrees); quarters >= 0) {
        // Whole pixels on whole pixels, placed as the renderer places them, so that a picture
        // at its own size keeps every pixel as it is.
        const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
        if (w <= 0 || h <= 0) return false;
        const SDL_Rect box = quarterTurnedBox(dst, w, h, quarters);
        placement.centreX = box.x + box.w / 2.0f;
        placement.centreY = box.y + box.h / 2.0f;
        placement.width = static_cast<float>(w);
        placement.height = static_cast<float>(h);
    }
    const TurnedPicture turned(picture, placement);

    std::vector<SDL_Rect> visible = visibleBands(turned, canvasW, canvasH);
    if (visible.empty()) visible = {{0, 0, 1, 1}};  // wholly transparent: one pixel
    int packedW = 0, packedH = 0;
    copy.bands = packBands(visible, packedW, packedH);
    // Worked out straight into the texture's own pixels: no picture of the bands beside it.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, packedW, packedH);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture) SDL_DestroyTexture(texture);
        return false;
    }
    for (const CopyBand& band : copy.bands) {
        const SDL_Rect& on = band.onCanvas;
        for (int y = 0; y < on.h; ++y) {
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) +
                                                 (band.inTexture.y + y) * pitch) +
                       band.inTexture.x;
            turned.row(on.x, on.y + y, on.w, to);
        }
    }
    SDL_UnlockTexture(texture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    copy.texture = texture;
    return true;
}

std::unordered_set<const Texture*> RotatedCopies::drawnSince(long frame) const {
    std::unordered_set<const Texture*> drawn;
    for (const auto& [key, entry] : copies_)
        if (entry.lastUsed >= frame) drawn.insert(key.texture);
    return drawn;
}

bool RotatedCopies::endFrame() {
    bool released = false;
    std::erase_if(sources_, [&released](const auto& entry) {
        auto owner = entry.second.owner.lock();
        if (!owner || !owner->decoded()) return true;
        if (size_t{4} * owner->width() * owner->height() <= kSmallPictureBytes) return false;
        owner->releasePixels();
        released = true;
        return true;
    });
    return released;
}

void RotatedCopies::sweep(long frame) {
    std::erase_if(asked_, [frame](const auto& entry) { return entry.second < frame - 1; });
    // A small picture copied again and again (a car held at one turn for two frames) stays
    // decoded between its copies.
    std::erase_if(sources_, [this](const auto& entry) {
        const Source& source = entry.second;
        auto owner = source.owner.lock();
        if (owner && source.lastCopied >= lastSweep_) return false;
        if (owner) owner->releasePixels();
        return true;
    });
    lastSweep_ = frame;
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
