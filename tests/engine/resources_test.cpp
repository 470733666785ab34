// Images and fonts from an asset folder made for the test: shared per file, misses said once.

#include "engine/display/resources.h"
#include "engine/display/display_object.h"
#include "engine/system/log.h"
#include "support/scratch_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>

#include <filesystem>

namespace skidline::engine {
namespace {

namespace fs = std::filesystem;

// Checks loading and sharing of images and fonts against real files in a scratch folder. SetUp
// creates the subfolders that the two write helpers rely on; each test writes what it needs, then
// builds a Resources on the root. The log is part of the result: it must stay empty after
// successful loads and name what was missing after a failed one.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log.setEcho(false);
        fs::create_directories(root / "Images");
        fs::create_directories(root / "fonts");
    }

    // The pixels are left as SDL creates them, since the tests look only at the size. The target
    // folder must already exist, and SDL_FreeSurface is needed because the caller owns the
    // surface.
    void writePng(const std::string& relative, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, (root / relative).string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    // The same font is copied under each name asked for, so a font is told apart by its file name
    // and not by the name stored inside it. copy_file throws if the source is missing or the
    // target already exists, which fails the test.
    void writeFont(const std::string& file) {
        fs::copy_file("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                      root / "fonts" / file);
    }

    Log log;
    skidline::testing::ScratchFolder scratch{"resources"};
    // Must stay below scratch: members are initialised in order of declaration, and this one reads
    // the folder's path.
    const fs::path root = scratch.path();
};

TEST_F(ResourcesTest, ImageLoadsAtItsNaturalSizeOncePerFile) {
    writePng("Images/car10.png", 30, 20);
    Resources resources(log, root);
    auto first = resources.image("Images/car10.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 30);
    EXPECT_EQ(first->height(), 20);
    // Compares pointers: the second request has to return the same object, not an equal copy.
    EXPECT_EQ(resources.image("Images/car10.png"), first);
    auto shown = Image::make(first);
    EXPECT_EQ(shown->width(), 30);
    EXPECT_EQ(shown->height(), 20);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ResourcesTest, MissingImageIsNullWithOneLineNamingIt) {
    Resources resources(log, root);
    EXPECT_EQ(resources.image("Images/nothere.png"), nullptr);
    // Asked twice on purpose. The miss has to be remembered, as the log may hold only one line
    // afterwards.
    EXPECT_EQ(resources.image("Images/nothere.png"), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], ::testing::HasSubstr("Images/nothere.png"));
    // Nothing to draw, nothing to touch, no crash.
    EXPECT_EQ(Image::make(nullptr)->width(), 0);
}

TEST_F(ResourcesTest, FontsAreFoundByNameAndMeasureText) {
    writeFont("cartoon.otf");
    writeFont("plain.ttf");
    Resources resources(log, root);
    EXPECT_TRUE(resources.hasFont("cartoon"));
    EXPECT_TRUE(resources.hasFont("plain"));
    EXPECT_FALSE(resources.hasFont("fancy"));

    auto cartoon = resources.font("cartoon", 40);
    ASSERT_NE(cartoon, nullptr);
    EXPECT_NE(resources.font("plain", 40), nullptr);
    EXPECT_EQ(resources.font("cartoon", 40), cartoon);

    auto text = Text::make(cartoon, "GO");
    float goWidth = text->width();
    EXPECT_GT(goWidth, 0);
    // A line is about as tall as the font size in pixels, whatever it says.
    EXPECT_NEAR(text->height(), 40, 15);
    text->setText("GO GO");
    // Two words plus the space between them must be wider than two words alone, which also shows
    // that setText measures anew.
    EXPECT_GT(text->width(), 2 * goWidth);
    // Has to come before the request for "fancy", which logs. It also shows that hasFont said
    // nothing about the missing font.
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(resources.font("fancy", 40), nullptr);
    EXPECT_TRUE(log.contains("fancy"));
}

TEST_F(ResourcesTest, FontOutlivingItsResourcesStillMeasures) {
    writeFont("cartoon.otf");
    std::shared_ptr<Font> kept;
    {
        Resources resources(log, root);
        // Resources is destroyed at the end of this block, leaving kept to hold the font.
        // Measuring afterwards must not depend on anything that went with it.
        kept = resources.font("cartoon", 24);
    }
    ASSERT_NE(kept, nullptr);
    float w, h;
    kept->measure("lap", w, h);
    EXPECT_GT(w, 0);
}

}  // namespace
}  // namespace skidline::engine
