/*
 * Keeps one rendered picture per Text object, keyed by its address. get returns the stored picture
 * or renders a new one and stamps it with the caller's frame number; sweep, given the same count,
 * drops entries that are stale.
 */
#include "engine/platform/sdl/text_textures.h"

#include "engine/display/display_object.h"
#include "engine/display/resources.h"
#include "engine/system/log.h"

#include <SDL_ttf.h>

namespace skidline::engine::sdl {

TextTextures::TextTextures(Log& log, SDL_Renderer* renderer, RendererLife life)
    : log_(log), renderer_(renderer), life_(std::move(life)) {}

SDL_Texture* TextTextures::get(const Text& text, long frame) {
    auto found = entries_.find(&text);
    if (found != entries_.end()) {
        Entry& entry = found->second;
        // An address can be reused by a new Text after the old one dies; the weak owner tells them
        // apart, as revisions alone could match.
        if (entry.owner.lock().get() == &text && entry.revision == text.revision()) {
            entry.lastUsed = frame;
            return entry.handle.get();
        }
        entries_.erase(found);
    }

    Entry entry{text.weak_from_this(), text.revision(), {}, frame};
    auto* font = text.font() ? static_cast<TTF_Font*>(text.font()->handle()) : nullptr;
    if (font && !text.text().empty()) {
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(font, text.text().c_str(), {255, 255, 255, 255});
        SDL_Texture* texture = surface ? makeTexture(renderer_, surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        if (texture)
            entry.handle = TextureHandle(texture, life_);
        else
            log_.say("cannot draw text \"{}\": {}", text.text(), SDL_GetError());
    }
    SDL_Texture* texture = entry.handle.get();
    // Stored even without a texture, so empty or failed text is not rendered again until its
    // revision changes.
    entries_.emplace(&text, std::move(entry));
    return texture;
}

void TextTextures::sweep(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used in frame 100 survives frame 700 and goes in 701.
        bool stale = it->second.owner.expired() || frame - it->second.lastUsed > kForgetAfterFrames;
        it = stale ? entries_.erase(it) : std::next(it);
    }
}

}  // namespace skidline::engine::sdl
