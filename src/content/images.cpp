/*
 * Finds image specs by a linear scan of kImages, and builds asset paths without checking that the
 * name is listed.
 */
#include "content/images.h"

namespace skidline::content {

const ImageSpec* findImage(std::string_view name) {
    for (const ImageSpec& image : kImages)
        if (name == image.name) return &image;
    return nullptr;
}

std::string imageFile(std::string_view name) {
    return "Images/" + std::string(name) + ".png";
}

}  // namespace skidline::content
