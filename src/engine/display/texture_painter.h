#pragma once
// Paints images and filled boxes into a texture of its own, on the CPU, once: a small map or a
// thumbnail made from many display pieces, drawn afterwards as one image. It works on every
// platform, headless included, since textures hold their pixels there too.
//
// Coordinates are the new texture's pixels, (0, 0) at its top-left corner; rotations in
// degrees, clockwise. Images are sampled 2 x 2 per pixel, so a strong shrink stays smooth.

#include "engine/display/color.h"
#include "engine/display/resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skidline::engine {

class TexturePainter {
  public:
    // A transparent canvas; sizes below 1 are taken as 1.
    TexturePainter(int width, int height);
    ~TexturePainter();
    TexturePainter(const TexturePainter&) = delete;
    TexturePainter& operator=(const TexturePainter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // `texture` stretched over a box `boxWidth` x `boxHeight` centred on (x, y), turned by
    // `rotation`, its colours multiplied by `tint` (alpha included), laid over what is there.
    // Pixels decoded for it are kept until `finish` (or the painter's end), so every texture
    // drawn must live until then.
    void drawImage(const Texture& texture, float x, float y, float boxWidth, float boxHeight,
                   float rotation, Color tint = {});
    // A box of one colour, likewise placed.
    void fillBox(float x, float y, float boxWidth, float boxHeight, float rotation, Color color);

    // The painted pixels as a texture; the painter is empty afterwards and has let go of the
    // pixels it decoded.
    std::shared_ptr<Texture> finish(const std::string& name);

  private:
    struct Sample {
        float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) colour
    };
    template <typename SampleAt>
    void paint(float x, float y, float boxWidth, float boxHeight, float rotation,
               SampleAt sampleAt);
    void blend(int px, int py, const Sample& s);
    void letGoOfDecoded();

    int width_, height_;
    std::vector<Sample> pixels_;
    std::vector<const Texture*> decodedHere_;  // decoded for this painting, let go at its end
};

// The mean colour of a texture's mostly opaque pixels (a car's paint, for a dot standing for
// it); white when it has none.
Color averageColor(const Texture& texture);

}  // namespace skidline::engine
