/*
 * Loads images and fonts from under the asset root and shares them between callers. Images are
 * cached weakly, so a texture goes when its last user drops it, while fonts stay until the
 * Resources object goes. A PNG gives only its size at load; surface() decodes the pixels when they
 * are first asked for, and releasePixels() can drop them again. Failed loads are remembered, so
 * each is logged once and not tried again.
 */
#include "engine/display/resources.h"

#include "engine/system/log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <fstream>

namespace skidline::engine {

namespace {

// The font library counts its users; Resources and every open font share one of these.
struct FontLibrary {
    // Made only after TTF_Init succeeded, so each start is matched by one quit.
    ~FontLibrary() { TTF_Quit(); }
};

std::shared_ptr<void> startFontLibrary(Log& log) {
    if (TTF_Init() != 0) {
        log.say("fonts unavailable: {}", TTF_GetError());
        return nullptr;
    }
    return std::make_shared<FontLibrary>();
}

// The file's pixels as ARGB8888, or nullptr.
SDL_Surface* decode(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* converted =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    // The loaded surface is freed whether or not the conversion worked; the caller owns the
    // converted one.
    if (loaded) SDL_FreeSurface(loaded);
    return converted;
}

// A PNG's size from its header (the IHDR chunk leads every PNG); false when it is no PNG.
bool pngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    // Enough for the signature (8 bytes), the chunk's length and type (4 each), then width at 16
    // and height at 20.
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    // The numbers are stored highest byte first: 0, 0, 2, 128 reads as 2 * 256 + 128 = 640. The
    // casts come before the shifts because a byte of 128 or more shifted by 24 would overflow an
    // int.
    auto big = [&](int at) {
        return (static_cast<uint32_t>(head[at]) << 24) |
               (static_cast<uint32_t>(head[at + 1]) << 16) |
               (static_cast<uint32_t>(head[at + 2]) << 8) | static_cast<uint32_t>(head[at + 3]);
    };
    const uint32_t w = big(16), h = big(20);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

Texture::~Texture() {
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

// The texture keeps ownership, and the pointer holds until releasePixels() or the texture's end.
// After a failed decode surface_ stays null, so the next call tries the file again.
void* Texture::surface() const {
    if (!surface_ && !file_.empty()) {
        SDL_Surface* pixels = decode(file_);
        // A file that changed size since it was first read would draw out of shape.
        if (pixels && (pixels->w != width_ || pixels->h != height_)) {
            SDL_FreeSurface(pixels);
            pixels = nullptr;
        }
        surface_ = pixels;
    }
    return surface_;
}

void Texture::releasePixels() const {
    // Pixels without a file behind them, adopted or decoded at load, could not be read back, so
    // they are kept.
    if (file_.empty() || !surface_) return;
    SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
    surface_ = nullptr;
}

// Takes over the surface, which the destructor frees. A null one gives a 0 by 0 texture.
std::shared_ptr<Texture> Texture::adopt(void* surface, std::string name) {
    auto* pixels = static_cast<SDL_Surface*>(surface);
    auto texture = std::make_shared<Texture>();
    texture->path_ = std::move(name);
    texture->width_ = pixels ? pixels->w : 0;
    texture->height_ = pixels ? pixels->h : 0;
    texture->surface_ = pixels;
    return texture;
}

Font::~Font() {
    // Closed before library_ lets go of the font library.
    if (handle_) TTF_CloseFont(static_cast<TTF_Font*>(handle_));
}

void Font::measure(const std::string& text, float& width, float& height) const {
    width = height = 0;
    if (!handle_) return;
    auto* font = static_cast<TTF_Font*>(handle_);
    int w = 0, h = 0;
    // Empty text, or text the library cannot measure, has width 0.
    if (!text.empty() && TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
    width = static_cast<float>(w);
    // The height is the font's, not that of the letters, so a label keeps its height as its text
    // changes, even to nothing.
    height = static_cast<float>(TTF_FontHeight(font));
}

Resources::Resources(Log& log, std::filesystem::path assetRoot)
    : log_(log), root_(std::move(assetRoot)), fontLibrary_(startFontLibrary(log)) {
    // PNG decoding needs no video subsystem. IMG_Quit is never called: image support is not
    // counted per user, and another Resources may still be loading.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        log_.say("PNG support unavailable: {}", IMG_GetError());
}

Resources::~Resources() = default;

std::shared_ptr<Texture> Resources::image(const std::string& relativePath) {
    // An entry whose texture has gone fails to lock; the load below then replaces it.
    if (auto known = textures_.find(relativePath); known != textures_.end())
        if (auto texture = known->second.lock()) return texture;
    if (failed_.count(relativePath)) return nullptr;

    auto file = root_ / relativePath;
    auto texture = std::make_shared<Texture>();
    texture->path_ = relativePath;
    // Only the header is read here, so unreadable pixel data shows up later as a null surface().
    if (pngSize(file, texture->width_, texture->height_)) {
        texture->file_ = file;  // decoded when first drawn
    } else if (SDL_Surface* pixels = decode(file)) {
        // Not a PNG: decoded now, for its size, and kept.
        texture->width_ = pixels->w;
        texture->height_ = pixels->h;
        texture->surface_ = pixels;
    } else {
        log_.say("image not found or unreadable: {}", file.string());
        // Only the key matters: its presence makes later calls return early.
        failed_[relativePath] = nullptr;
        return nullptr;
    }
    textures_[relativePath] = texture;
    return texture;
}

Resources::Usage Resources::imageUsage() const {
    Usage usage;
    for (const auto& [path, known] : textures_)
        if (auto texture = known.lock()) {
            // Four bytes per pixel, as in ARGB8888: 256 by 128 takes 131072 bytes. allBytes counts
            // each live texture as if decoded, bytes only those that are.
            const size_t bytes = static_cast<size_t>(texture->width()) * texture->height() * 4;
            ++usage.count;
            usage.allBytes += bytes;
            if (!texture->decoded()) continue;
            ++usage.decoded;
            usage.bytes += bytes;
        }
    return usage;
}

namespace {

std::filesystem::path fontFile(const std::filesystem::path& root, const std::string& name) {
    if (name == "cartoon") return root / "fonts" / "cartoon.otf";
    auto ttf = root / "fonts" / (name + ".ttf");
    if (std::filesystem::exists(ttf)) return ttf;
    // Returned without checking that it exists; the callers find that out.
    return root / "fonts" / (name + ".otf");
}

}  // namespace

std::shared_ptr<Font> Resources::font(const std::string& name, int size) {
    // An open font has one fixed size, so each size of a name is an entry of its own.
    auto key = std::make_pair(name, size);
    if (auto known = fonts_.find(key); known != fonts_.end()) return known->second;

    auto file = fontFile(root_, name);
    TTF_Font* opened =
        fontLibrary_ && size > 0 ? TTF_OpenFont(file.string().c_str(), size) : nullptr;
    if (!opened) {
        log_.say("font not found or unreadable: {} (size {})", file.string(), size);
        // A stored null is found by the lookup above, so the same request fails quietly from then
        // on.
        fonts_[key] = nullptr;
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    font->name_ = name;
    font->size_ = size;
    font->handle_ = opened;
    // Lets a font still in use outlive Resources without the library shutting down under it.
    font->library_ = fontLibrary_;
    fonts_[key] = font;
    return font;
}

// Checks only that the file is there; font() can still fail to open it.
bool Resources::hasFont(const std::string& name) const {
    return std::filesystem::is_regular_file(fontFile(root_, name));
}

}  // namespace skidline::engine
