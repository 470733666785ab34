/*
 * Keeps each painted canvas with its output path and holds the work against the game's image
 * table. Both add overloads hand out a canvas owned by the set for the caller to paint on, and
 * unpainted later compares the collected paths with the table.
 */
#include "artwork.h"

#include <algorithm>
#include <stdexcept>

#include "content/images.h"

namespace skidline::artgen {

namespace {

constexpr std::string_view kImagesFolder = "Images/", kPng = ".png";

// "Images/acc.png" -> "acc"; "" for files outside the folder or under a subfolder.
std::string_view imageName(std::string_view file) {
    if (!file.starts_with(kImagesFolder) || !file.ends_with(kPng)) return {};
    file.remove_prefix(kImagesFolder.size());
    file.remove_suffix(kPng.size());
    return file.find('/') == std::string_view::npos ? file : std::string_view{};
}

}  // namespace

Canvas& ArtSet::add(std::string_view name) {
    const content::ImageSpec* image = content::findImage(name);
    if (!image) throw std::runtime_error("no image named " + std::string(name) + " in the table");
    // A deque keeps references to its elements valid when it grows at the end, so callers may hold
    // this canvas while adding others.
    return items_
        .emplace_back(Artwork{content::imageFile(name), Canvas(image->width, image->height)})
        .canvas;
}

Canvas& ArtSet::add(const std::string& file, int width, int height) {
    const std::string_view name = imageName(file);
    // An empty name skips the table: "Images/chars/a.png" and "icons/skidline_48.png" are accepted
    // at whatever size is given. The checks come before the canvas is added, so a refused file
    // leaves the set unchanged.
    if (!name.empty()) {
        const content::ImageSpec* image = content::findImage(name);
        if (!image) throw std::runtime_error(file + " is not in the image table");
        if (image->width != width || image->height != height)
            throw std::runtime_error(file + " is painted at another size than the table's");
    }
    return items_.emplace_back(Artwork{file, Canvas(width, height)}).canvas;
}

std::vector<std::string> ArtSet::unpainted() const {
    std::vector<std::string> missing;
    for (const content::ImageSpec& image : content::kImages) {
        const std::string file = content::imageFile(image.name);
        if (std::none_of(items_.begin(), items_.end(),
                         [&](const Artwork& item) { return item.file == file; }))
            missing.push_back(file);
    }
    return missing;
}

}  // namespace skidline::artgen
