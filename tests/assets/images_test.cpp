// Checks of the images the art tool paints into the asset folder: every file the game names is
// there at the size the game lays it out at, the glyph set is whole, ground tiles wrap without
// seams, shaped images stand on transparent corners, road pieces are asphalt exactly where the
// track's sensor bodies are, and the output is the same on every run.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/road_pieces.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = SKIDLINE_TEST_ASSETS;

// An image read back as 8-bit RGBA.
class Image {
  public:
    explicit Image(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return;
        surface_.reset(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(loaded);
    }
    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    const uint8_t* at(int x, int y) const {
        return static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    }
    int alpha(int x, int y) const { return at(x, y)[3]; }

  private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

Image load(const std::string& file) {
    return Image(kAssets / "Images" / file);
}

struct Expected {
    const char* file;
    int width, height;
};

// World sizes are the level units of the track data (one unit, one pixel); cars are drawn at
// twice the 64 x 128 the race shows; interface sizes are the ones the screens are laid out for.
const Expected kManifest[] = {
    {"0.png", 291, 926},      {"1.png", 315, 315},        {"2.png", 676, 924},
    {"3.png", 810, 546},      {"5.png", 1321, 670},       {"6.png", 925, 363},
    {"barrier.png", 70, 995}, {"barrier_l.png", 995, 70}, {"obst1.png", 560, 538},
    {"obst2.png", 1024, 256}, {"obst3.png", 1024, 256},   {"obst4.png", 512, 128},
    {"obst5.png", 512, 512},  {"rock1.png", 297, 248},    {"rock3.png", 120, 99},
    {"tree.png", 150, 138},   {"finish.png", 600, 211},   {"blockade.png", 1024, 64},
    {"unlock.png", 1024, 64}, {"point.png", 256, 256},    {"car5.png", 128, 256},
    {"car1b.png", 128, 256},  {"car10.png", 128, 256},    {"car11.png", 128, 256},
    {"car12.png", 128, 256},  {"car13.png", 128, 256},    {"car14.png", 128, 256},
    {"car15.png", 128, 256},  {"car16.png", 128, 256},    {"car17.png", 128, 256},
    {"car18.png", 128, 256},  {"car19.png", 128, 256},    {"car20.png", 128, 256},
    {"grass.png", 590, 590},  {"grass1.png", 590, 590},   {"bg1.png", 590, 590},
    {"bg2.png", 590, 590},    {"bg3.png", 590, 590},      {"bg4.png", 590, 590},
    {"marks.png", 64, 20},    {"icon.png", 1000, 440},    {"bg.png", 1680, 960},
    {"race.png", 420, 300},   {"garage.png", 420, 300},   {"back.png", 240, 104},
    {"buy.png", 240, 104},    {"drive.png", 240, 104},    {"go.png", 240, 104},
    {"left.png", 124, 132},   {"right.png", 124, 132},    {"normal.png", 280, 112},
    {"fast.png", 280, 112},   {"furious.png", 280, 112},  {"locked.png", 84, 100},
    {"arrow2.png", 96, 80},   {"gp.png", 140, 140},       {"upgr.png", 30, 50},
    {"acc.png", 172, 172},    {"arrow.png", 172, 152},    {"reverse.png", 132, 132},
    {"pause.png", 104, 104},  {"ad.png", 1280, 720},
};

TEST(AssetImages, EveryNamedImageExistsAtItsSize) {
    for (const Expected& e : kManifest) {
        SCOPED_TRACE(e.file);
        Image image = load(e.file);
        ASSERT_TRUE(image.ok()) << IMG_GetError();
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
    }
}

TEST(AssetImages, LayoutLimitsOfTheScreensHold) {
    // Tier buttons stand 150 apart; ten rating bars fill about 300 units; the menu backdrop
    // covers at least the 1280 x 720 screen.
    for (const char* tier : {"normal.png", "fast.png", "furious.png"})
        EXPECT_LE(load(tier).height(), 130) << tier;
    EXPECT_NEAR(load("upgr.png").width() * 10, 300, 30);
    EXPECT_GE(load("bg.png").width(), 1280);
    EXPECT_GE(load("bg.png").height(), 720);
}

TEST(AssetImages, TypefaceIsCopiedWithItsLicence) {
    EXPECT_GT(fs::file_size(kAssets / "fonts" / "cartoon.otf"), 10000u);
    EXPECT_EQ(fs::file_size(kAssets / "fonts" / "cartoon.otf"),
              fs::file_size(SKIDLINE_CARTOON_FONT));
    EXPECT_GT(fs::file_size(kAssets / "fonts" / "cartoon-LICENSE.txt"), 100u);
}

// --- glyphs -----------------------------------------------------------------------------

struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    bool empty() const { return right < 0; }
};

Ink inkOf(const Image& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.alpha(x, y) > 128) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

std::vector<std::string> glyphFiles() {
    std::vector<std::string> files;
    for (char c = 'a'; c <= 'z'; ++c) files.push_back(std::string(1, c) + ".png");
    for (char c = '0'; c <= '9'; ++c) files.push_back(std::string(1, c) + ".png");
    for (const char* named : {"sp.png", "colon.png", "dot.png", "ex.png", "slash.png", "plus.png",
                              "comma.png", "-.png", "'.png"})
        files.push_back(named);
    return files;
}

TEST(AssetGlyphs, EveryCharacterHasAGlyphInTheSameCell) {
    Image first = load("chars/a.png");
    ASSERT_TRUE(first.ok());
    for (const std::string& file : glyphFiles()) {
        SCOPED_TRACE(file);
        Image glyph = load("chars/" + file);
        ASSERT_TRUE(glyph.ok());
        EXPECT_EQ(glyph.width(), first.width());
        EXPECT_EQ(glyph.height(), first.height());
        Ink ink = inkOf(glyph);
        if (file == "sp.png") {
            EXPECT_TRUE(ink.empty()) << "the space shows nothing";
            continue;
        }
        ASSERT_FALSE(ink.empty());
        // Centred across the cell, and no wider than the 50-unit pitch plus the outlines that
        // may touch, so neighbouring letters never run together.
        double middle = (ink.left + ink.right + 1) / 2.0;
        EXPECT_NEAR(middle, glyph.width() / 2.0, 2.5);
        EXPECT_LE(ink.right - ink.left + 1, 58);
        EXPECT_GT(ink.top, 0);
        EXPECT_LT(ink.bottom, glyph.height() - 1);
    }
}

TEST(AssetGlyphs, LettersShareOneBaseline) {
    // Letters without descenders end on the same row; those with descenders go below it.
    int baseline = inkOf(load("chars/a.png")).bottom;
    for (const char* flat : {"chars/b.png", "chars/m.png", "chars/x.png", "chars/1.png"})
        EXPECT_NEAR(inkOf(load(flat)).bottom, baseline, 2) << flat;
    for (const char* descender : {"chars/g.png", "chars/p.png", "chars/y.png"})
        EXPECT_GT(inkOf(load(descender)).bottom, baseline + 8) << descender;
}

TEST(AssetGlyphs, GlyphsAreLightFacesWithDarkOutlines) {
    // Read on any background: the middle of a stroke is light, its rim dark.
    Image glyph = load("chars/l.png");
    Ink ink = inkOf(glyph);
    int y = (ink.top + ink.bottom) / 2;
    int x = (ink.left + ink.right) / 2;
    const uint8_t* centre = glyph.at(x, y);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 3 * 200);
    const uint8_t* rim = glyph.at(ink.left + 1, y);
    EXPECT_LT(rim[0] + rim[1] + rim[2], 3 * 90);
}

// --- tiles ------------------------------------------------------------------------------

// Mean difference of the colour channels between two columns (or rows) of an image.
double lineDifference(const Image& image, int a, int b, bool columns) {
    int n = columns ? image.height() : image.width();
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = columns ? image.at(a, i) : image.at(i, a);
        const uint8_t* q = columns ? image.at(b, i) : image.at(i, b);
        for (int k = 0; k < 3; ++k) sum += std::abs(p[k] - q[k]);
    }
    return sum / (3.0 * n);
}

TEST(AssetTiles, GroundTilesWrapWithoutSeams) {
    // Across the seam (last line against the first) the ground changes no more than between
    // two neighbouring lines inside the tile.
    for (const char* file :
         {"grass.png", "grass1.png", "bg1.png", "bg2.png", "bg3.png", "bg4.png"}) {
        SCOPED_TRACE(file);
        Image tile = load(file);
        ASSERT_TRUE(tile.ok());
        int last = tile.width() - 1;
        for (bool columns : {true, false}) {
            double inside = 0;
            for (int i = 100; i < 500; i += 50) inside += lineDifference(tile, i, i + 1, columns);
            inside /= 8;
            double seam = lineDifference(tile, last, 0, columns);
            EXPECT_LE(seam, inside * 1.5 + 1.0) << (columns ? "left/right" : "top/bottom");
        }
        EXPECT_EQ(tile.alpha(0, 0), 255);
        EXPECT_EQ(tile.alpha(last, last), 255);
    }
}

TEST(AssetTiles, GroundsDifferFromEachOther) {
    auto meanColour = [](const Image& image) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7, ++n) {
                r += image.at(x, y)[0];
                g += image.at(x, y)[1];
                b += image.at(x, y)[2];
            }
        return std::vector<double>{r / n, g / n, b / n};
    };
    const char* grounds[] = {"grass.png", "bg1.png", "bg2.png", "bg3.png", "bg4.png"};
    std::vector<std::vector<double>> colours;
    for (const char* g : grounds) colours.push_back(meanColour(load(g)));
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            double d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(colours[i][k] - colours[j][k]);
            EXPECT_GT(d, 30) << grounds[i] << " looks like " << grounds[j];
        }
}

// --- shapes -----------------------------------------------------------------------------

TEST(AssetImages, ShapedImagesHaveTransparentCorners) {
    const char* shaped[] = {
        "1.png",        "5.png",      "barrier.png", "barrier_l.png", "obst1.png",   "obst2.png",
        "obst3.png",    "obst4.png",  "obst5.png",   "rock1.png",     "rock3.png",   "tree.png",
        "blockade.png", "unlock.png", "marks.png",   "car5.png",      "car1b.png",   "car10.png",
        "car11.png",    "car12.png",  "car13.png",   "car14.png",     "car15.png",   "car16.png",
        "car17.png",    "car18.png",  "car19.png",   "car20.png",     "icon.png",    "race.png",
        "garage.png",   "back.png",   "buy.png",     "drive.png",     "go.png",      "left.png",
        "right.png",    "normal.png", "fast.png",    "furious.png",   "locked.png",  "arrow2.png",
        "gp.png",       "upgr.png",   "acc.png",     "arrow.png",     "reverse.png", "pause.png"};
    for (const char* file : shaped) {
        SCOPED_TRACE(file);
        Image image = load(file);
        ASSERT_TRUE(image.ok());
        int w = image.width() - 1, h = image.height() - 1;
        EXPECT_EQ(image.alpha(0, 0), 0);
        EXPECT_EQ(image.alpha(w, 0), 0);
        EXPECT_EQ(image.alpha(0, h), 0);
        EXPECT_EQ(image.alpha(w, h), 0);
        bool shows = false;
        for (int y = 0; y < image.height() && !shows; ++y)
            for (int x = 0; x < image.width() && !shows; ++x) shows = image.alpha(x, y) > 40;
        EXPECT_TRUE(shows);
    }
}

TEST(AssetImages, ShapedEdgesAreAntiAliased) {
    // Somewhere along a car's or a button's rim there are pixels between clear and solid.
    for (const char* file : {"car10.png", "car20.png", "rock1.png", "go.png"}) {
        Image image = load(file);
        int partial = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.alpha(x, y) > 20 && image.alpha(x, y) < 235) ++partial;
        EXPECT_GT(partial, 50) << file;
    }
}

// --- road pieces ------------------------------------------------------------------------

namespace rp = skidline::roadpieces;

TEST(AssetRoad, AsphaltCoversExactlyTheSensorArea) {
    // Sampled on a grid, away from the outline where anti-aliasing blends: solid asphalt
    // where the piece's drawn road is, nothing where it is not (the track checks hold the
    // coarser sensor body to that road).
    for (const rp::Piece& piece : rp::makePieces()) {
        SCOPED_TRACE(piece.file);
        Image image = load(piece.file);
        ASSERT_TRUE(image.ok());
        ASSERT_EQ(image.width(), piece.width);
        ASSERT_EQ(image.height(), piece.height);
        int wrong = 0, checked = 0;
        for (int py = 1; py < piece.height; py += 5)
            for (int px = 1; px < piece.width; px += 5) {
                rp::Point p{px + 0.5 - piece.width / 2.0, py + 0.5 - piece.height / 2.0};
                bool on = rp::onAsphalt(piece, p);
                bool clear = true;
                for (double dx : {-2.5, 0.0, 2.5})
                    for (double dy : {-2.5, 0.0, 2.5})
                        clear = clear && rp::onAsphalt(piece, {p.x + dx, p.y + dy}) == on;
                if (!clear) continue;
                ++checked;
                int a = image.alpha(px, py);
                if (on ? a < 250 : a != 0) ++wrong;
            }
        EXPECT_GT(checked, 1000);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(AssetRoad, PiecesShareOneAsphaltShade) {
    // Laid over each other, pieces must not show patches of different grey: the mean colour
    // in the middle of the road is the same on every piece.
    std::vector<double> means;
    for (const rp::Piece& piece : rp::makePieces()) {
        Image image = load(piece.file);
        double sum = 0;
        int n = 0;
        for (int py = 0; py < piece.height; py += 3)
            for (int px = 0; px < piece.width; px += 3) {
                rp::Point p{px + 0.5 - piece.width / 2.0, py + 0.5 - piece.height / 2.0};
                bool deep = true;
                for (double dx : {-30.0, 30.0})
                    for (double dy : {-30.0, 30.0})
                        deep = deep && rp::onAsphalt(piece, {p.x + dx, p.y + dy});
                if (!deep) continue;
                const uint8_t* c = image.at(px, py);
                sum += c[0] + c[1] + c[2];
                ++n;
            }
        ASSERT_GT(n, 100) << piece.file;
        means.push_back(sum / n / 3);
    }
    for (double m : means) EXPECT_NEAR(m, means.front(), 2.0);
}

// --- cars -------------------------------------------------------------------------------

bool insidePolygon(const std::vector<rp::Point>& v, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
        if ((v[i].y > y) != (v[j].y > y) &&
            x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    return inside;
}

TEST(AssetCars, BodiesFillTheirCollisionOutlines) {
    // The race gives the opponent and every player car these outlines at 64 x 128; the cars
    // are drawn at twice that. Bumps should happen where the paint is.
    const std::vector<rp::Point> opponent = {{-1, -64}, {17, -59}, {28, -43},  {26, 46},
                                             {2, 56},   {-25, 47}, {-31, -43}, {-20, -59}};
    const std::vector<rp::Point> player = {{-1, -63}, {19, -56}, {25, -32},  {25, 49},
                                           {2, 58},   {-26, 49}, {-27, -33}, {-21, -55}};
    struct Case {
        const char* file;
        const std::vector<rp::Point>* outline;
    };
    std::vector<Case> cases = {{"car5.png", &opponent}, {"car1b.png", &player}};
    const char* garage[] = {"car10.png", "car11.png", "car12.png", "car13.png",
                            "car14.png", "car15.png", "car16.png", "car17.png",
                            "car18.png", "car19.png", "car20.png"};
    for (const char* file : garage) cases.push_back({file, &player});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Image image = load(c.file);
        int inside = 0, painted = 0;
        for (int py = 0; py < image.height(); py += 2)
            for (int px = 0; px < image.width(); px += 2) {
                double x = (px + 0.5 - image.width() / 2.0) / 2;
                double y = (py + 0.5 - image.height() / 2.0) / 2;
                if (!insidePolygon(*c.outline, x, y)) continue;
                ++inside;
                if (image.alpha(px, py) > 200) ++painted;
            }
        ASSERT_GT(inside, 1000);
        EXPECT_GE(painted, inside * 0.95);
    }
}

TEST(AssetCars, EveryCarHasItsOwnColour) {
    auto bodyColour = [](const Image& image) {
        // The bonnet, a little left of the centre line and clear of stripes and glass.
        const uint8_t* p = image.at(image.width() / 2 - 30, 60);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const char* cars[] = {"car10.png", "car11.png", "car12.png", "car13.png",
                          "car14.png", "car15.png", "car16.png", "car17.png",
                          "car18.png", "car19.png", "car20.png", "car5.png"};
    std::vector<std::vector<int>> colours;
    for (const char* car : cars) colours.push_back(bodyColour(load(car)));
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            int d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(colours[i][k] - colours[j][k]);
            EXPECT_GT(d, 60) << cars[i] << " and " << cars[j] << " share a colour";
        }
}

// --- determinism --------------------------------------------------------------------------

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AssetImages, ToolPaintsTheSameBytesEveryRun) {
    // A folder of its own: other test runs may paint at the same time.
    const skidline::testing::ScratchFolder scratch("artgen");
    const fs::path out = scratch.path();
    std::string command = std::string("\"") + SKIDLINE_ARTGEN_TOOL + "\" --out \"" + out.string() +
                          "\" --font \"" + SKIDLINE_CARTOON_FONT + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets / "Images")) {
        if (!entry.is_regular_file()) continue;
        fs::path relative = fs::relative(entry.path(), kAssets);
        ASSERT_TRUE(fs::exists(out / relative)) << relative;
        EXPECT_TRUE(contents(entry.path()) == contents(out / relative)) << relative;
        ++compared;
    }
    EXPECT_TRUE(contents(kAssets / "contact_sheet.png") == contents(out / "contact_sheet.png"));
    EXPECT_GT(compared, 100);
}

}  // namespace
