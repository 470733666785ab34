// Real pixels from the offscreen renderer: where turned, tinted, faded, culled, letterboxed
// and rounded things land, read back from saved screenshots.

#include "engine/display/resources.h"
#include "offscreen_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace skidline::engine::sdl {
namespace {

// Builds small scenes on a real engine drawing off screen, runs a frame, then checks single pixels
// of the picture read back from the saved file. In most tests the order is the same: open() first,
// since images are loaded through the engine it creates, then objects go into the stage, then
// shoot() steps once and returns the pixels. The parameterised suites run one test body over a
// table of cases, with sample points worked out by hand from the geometry. The last tests turn to
// capturing a frame and to screenshots that must fail.
constexpr Uint32 kWhite = 0xFFFFFFFF, kGreen = 0x00FF00FF, kRed = 0xFF0000FF;
// The colours above are packed as RGBA for making images, with the opacity in the lowest byte;
// these are the same kind of colour as read back from a shot, without opacity.
const Rgb kRedRgb{255, 0, 0}, kBlueRgb{0, 0, 255}, kWhiteRgb{255, 255, 255};

class ScreenshotTest : public OffscreenFixture {};

struct TurnCase {
    float rotation;
    bool staticRotation;
    // One sample point inside each half of the image and one just outside its turned box, in
    // surface pixels.
    int whiteX, whiteY, greenX, greenY, emptyX, emptyY;
};
// GoogleTest finds this by the argument's type and uses it to describe a failing case; without it
// the struct would be shown as raw bytes.
void PrintTo(const TurnCase& c, std::ostream* out) {
    *out << c.rotation << (c.staticRotation ? " degrees, from a copy" : " degrees");
}

class TurnedImageTest : public OffscreenFixture, public ::testing::WithParamInterface<TurnCase> {};

// A 40 x 20 image, white on the left and green on the right, centred at (100, 100). Turning
// it clockwise by a quarter puts the white half on top; its box becomes 20 x 40.
TEST_P(TurnedImageTest, LandsTurnedClockwiseAndTinted) {
    const TurnCase& c = GetParam();
    // The surface is 1280 x 720 here, the size of the content area, so content units and pixels
    // are the same and the sample points need no conversion.
    open();
    stage().background = {0.2f, 0.2f, 0.2f, 1};
    auto image = Image::make(twoToneImage("turn", 40, 20, kWhite, kGreen));
    image->x = 100;
    image->y = 100;
    image->rotation = c.rotation;
    // Both ways of drawing a turn must meet the same expectations, so 90, 180 and 45 degrees
    // appear in the table once with this off and once with it on.
    image->staticRotation = c.staticRotation;
    image->tint = {1, 0.5f, 0.25f, 1};
    stage().insert(image);

    auto shot = shoot();
    // Tint multiplies: white becomes the tint itself, green keeps only half its green.
    EXPECT_THAT(shot->at(c.whiteX, c.whiteY), Near(Rgb{255, 128, 64}));
    EXPECT_THAT(shot->at(c.greenX, c.greenY), Near(Rgb{0, 128, 0}));
    // The background, 0.2 * 255 = 51, is untouched by the tint and shows that the image does not
    // spill past its turned box.
    EXPECT_THAT(shot->at(c.emptyX, c.emptyY), Near(Rgb{51, 51, 51}));
}

// The halves are sampled 12 pixels from the centre. At 45 degrees that becomes (-8, -8) and (8,
// 8), about 11 pixels along the turned long axis. The empty point (100, 84) is 16 above the
// centre, which is 16 * 0.707 = 11.3 across the bar, just past its half height of 10. Turns of 270
// and -90 share their points because they are the same turn.
INSTANTIATE_TEST_SUITE_P(EveryTurn, TurnedImageTest,
                         ::testing::Values(TurnCase{0, false, 88, 100, 112, 100, 100, 86},
                                           TurnCase{90, false, 100, 88, 100, 112, 86, 100},
                                           TurnCase{90, true, 100, 88, 100, 112, 86, 100},
                                           TurnCase{180, false, 112, 100, 88, 100, 100, 86},
                                           TurnCase{180, true, 112, 100, 88, 100, 100, 86},
                                           TurnCase{270, false, 100, 112, 100, 88, 86, 100},
                                           TurnCase{-90, true, 100, 112, 100, 88, 86, 100},
                                           TurnCase{45, false, 92, 92, 108, 108, 100, 84},
                                           TurnCase{45, true, 92, 92, 108, 108, 100, 84}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so a
                             // minus sign is spelt out: -90 from a copy becomes
                             // "minus90_fromCopy". The suffix also keeps names unique where an
                             // angle occurs twice.
                             int degrees = static_cast<int>(info.param.rotation);
                             return (degrees < 0 ? "minus" + std::to_string(-degrees)
                                                 : std::to_string(degrees)) +
                                    (info.param.staticRotation ? "_fromCopy" : "_drawnTurned");
                         });

struct LetterboxCase {
    int width, height;
    // Points expected to be black and points expected to show the background, in surface pixels.
    std::vector<std::pair<int, int>> bars, content;
};
void PrintTo(const LetterboxCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height;
}

class LetterboxTest : public OffscreenFixture,
                      public ::testing::WithParamInterface<LetterboxCase> {};

// The 1280 x 720 content area is scaled to fit and centred; the rest of the surface is black
// bars, painted with the background only inside the content area.
TEST_P(LetterboxTest, BarsAreBlackAndTheContentAreaHasTheBackground) {
    const LetterboxCase& c = GetParam();
    open(c.width, c.height);
    stage().background = {0.2f, 0.4f, 0.6f, 1};
    auto shot = shoot();
    // A shot of the wrong size ends the test here, as the sample points would then mean nothing.
    ASSERT_EQ(shot->width(), c.width);
    ASSERT_EQ(shot->height(), c.height);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    for (auto [x, y] : c.bars) EXPECT_EQ(shot->at(x, y), (Rgb{0, 0, 0})) << x << "," << y;
    for (auto [x, y] : c.content) EXPECT_EQ(shot->at(x, y), (Rgb{51, 102, 153})) << x << "," << y;
}

// The scale is the smaller of width / 1280 and height / 720. Some points hug the border: at 640 x
// 480 the content covers rows 60 to 419, so row 59 must still be black and rows 61 and 418 must
// already be background.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LetterboxTest,
    ::testing::Values(
        // 4:3 at half scale: the content is 640 x 360 with 60-pixel bars above and below.
        LetterboxCase{640,
                      480,
                      {{320, 30}, {0, 0}, {639, 59}, {320, 450}, {639, 479}},
                      {{320, 240}, {0, 61}, {639, 418}}},
        // 2:1 at 400 / 720: the content is 711 pixels wide with 44-pixel bars at the sides.
        LetterboxCase{
            800, 400, {{20, 200}, {0, 0}, {780, 399}}, {{400, 200}, {50, 5}, {750, 395}}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

// The visible screen reaches past the content area, so the game may draw over the bars.
TEST_F(ScreenshotTest, ObjectsMayCoverTheBars) {
    open(640, 480);
    auto rect = Rect::make(200, 60);
    rect->fill = {1, 0, 0, 1};
    // At half scale the centre lands on pixel 320 across, and content y maps to pixel 60 + y / 2.
    // Row 45 is therefore inside the rectangle, while row 15 is bar that nothing covers.
    rect->x = 640;
    rect->y = -30;  // content -60..0 lies in the top bar, pixels 30..60
    stage().insert(rect);
    auto shot = shoot();
    EXPECT_EQ(shot->at(320, 45), kRedRgb);
    EXPECT_EQ(shot->at(320, 15), (Rgb{0, 0, 0}));
}

struct PartlyVisibleCase {
    const char* what;
    // The one anchor value is used for both axes: 0.5 puts x, y at the centre of the box, 1 at its
    // bottom-right corner.
    float width, height, x, y, rotation, anchor;
    int sampleX, sampleY;
};
void PrintTo(const PartlyVisibleCase& c, std::ostream* out) {
    *out << c.what;
}

class PartlyVisibleTest : public OffscreenFixture,
                          public ::testing::WithParamInterface<PartlyVisibleCase> {};

TEST_P(PartlyVisibleTest, IsDrawn) {
    const PartlyVisibleCase& c = GetParam();
    open();
    auto image = Image::make(plainImage("red", 8, 8, kRed), c.width, c.height);
    image->x = c.x;
    image->y = c.y;
    image->rotation = c.rotation;
    image->anchorX = image->anchorY = c.anchor;
    stage().insert(image);
    auto shot = shoot();
    EXPECT_EQ(shot->at(c.sampleX, c.sampleY), kRedRgb) << c.what;
}

// Each case has its centre off screen or its corners beyond the screen, yet some of it shows, so a
// visibility test on the centre or the corners alone would drop it. The diamond reaches 141 from
// its centre, and its sample is 55 + 50 = 105 away, counted along both axes. With anchor 1 at
// (1350, 50) the box is 1250..1350 across and -50..50 down, so (1265, 25) is covered.
INSTANTIATE_TEST_SUITE_P(
    Edges, PartlyVisibleTest,
    ::testing::Values(
        PartlyVisibleCase{"off the left edge", 100, 100, -40, 360, 0, 0.5f, 5, 360},
        // A diamond whose centre is off the corner; its upper-left edge crosses the screen.
        PartlyVisibleCase{"turned off the corner", 200, 200, 1320, 760, 45, 0.5f, 1265, 710},
        PartlyVisibleCase{"larger than the screen", 4000, 4000, 640, 360, 0, 0.5f, 640, 360},
        PartlyVisibleCase{"anchored far from its box", 100, 100, 1350, 50, 0, 1, 1265, 25}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Spaces are not allowed in test names.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(ScreenshotTest, PartlyVisibleInsideAScaledGroupIsDrawn) {
    open();
    auto world = Group::make();
    world->x = -1000;
    world->xScale = world->yScale = 2;
    auto image = Image::make(plainImage("red", 8, 8, kRed), 100, 100);
    image->x = 520;  // content centre (40, 360), 200 x 200: reaches x = -60..140
    image->y = 180;
    world->insert(image);
    stage().insert(world);
    auto shot = shoot();
    // Pixel 100 is covered only if the group's scale counts for the size as well as the position:
    // an unscaled 100-wide box centred on 40 would end at 90.
    EXPECT_EQ(shot->at(100, 360), kRedRgb);
    EXPECT_EQ(shot->at(150, 360), (Rgb{0, 0, 0}));
}

TEST_F(ScreenshotTest, ObjectsWhollyOffScreenAreSkipped) {
    open();
    auto texture = plainImage("red", 8, 8, kRed);
    auto world = Group::make();
    for (int i = 0; i < 50; ++i) {
        auto far = Image::make(texture, 100, 100);
        // Centres run from -200 down to -14900, so even the nearest image ends at -150, well clear
        // of the left edge.
        far->x = -200 - 300.0f * i;
        far->y = 360;
        world->insert(far);
    }
    // Inserted last, so skipping the fifty before it must not end the walk through the group.
    auto near = Image::make(texture, 100, 100);
    near->x = 640;
    near->y = 360;
    world->insert(near);
    stage().insert(world);
    auto shot = shoot();
    EXPECT_EQ(shot->at(640, 360), kRedRgb);
    // The counts are those of the single frame shoot() ran. They add up to the 51 images; the
    // group itself is in neither.
    EXPECT_EQ(platform->renderer().lastFrame().drawn, 1);
    EXPECT_EQ(platform->renderer().lastFrame().culled, 50);
}

struct FadeCase {
    float groupAlpha, imageAlpha;
    bool groupVisible, imageVisible;
    // The product of both alphas times 255, rounded: 0.5 * 0.5 gives 64 and 0.01 gives 3. An
    // invisible group or image gives 0 whatever its alpha.
    int grey;  // white over black
};
void PrintTo(const FadeCase& c, std::ostream* out) {
    *out << "grey " << c.grey;
}

class FadeTest : public OffscreenFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, AlphaMultipliesDownTheTree) {
    const FadeCase& c = GetParam();
    open();
    auto group = Group::make();
    group->alpha = c.groupAlpha;
    group->isVisible = c.groupVisible;
    auto image = Image::make(plainImage("white", 50, 50, kWhite));
    image->x = 300;
    image->y = 300;
    image->alpha = c.imageAlpha;
    image->isVisible = c.imageVisible;
    group->insert(image);
    stage().insert(group);
    auto shot = shoot();
    // No background is set, so the expected grey relies on the stage being black by default.
    EXPECT_THAT(shot->at(300, 300), Near((Rgb{c.grey, c.grey, c.grey}), 2));
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTest,
    ::testing::Values(FadeCase{1, 1, true, true, 255}, FadeCase{0.5f, 1, true, true, 128},
                      FadeCase{0.5f, 0.5f, true, true, 64}, FadeCase{1, 0.01f, true, true, 3},
                      FadeCase{1, 0, true, true, 0}, FadeCase{0, 1, true, true, 0},
                      FadeCase{1, 1, false, true, 0}, FadeCase{1, 1, true, false, 0}),
    [](const auto& info) {
        const FadeCase& c = info.param;
        auto percent = [](float a) { return std::to_string(static_cast<int>(a * 100)); };
        // Three cases have both alphas at 1 and differ only in visibility; "Hidden" keeps their
        // names apart, as in "group100Hidden_image100".
        return "group" + percent(c.groupAlpha) + (c.groupVisible ? "" : "Hidden") + "_image" +
               percent(c.imageAlpha) + (c.imageVisible ? "" : "Hidden");
    });

TEST_F(ScreenshotTest, RemovedObjectsAreNotDrawn) {
    open();
    auto image = Image::make(plainImage("white", 50, 50, kWhite));
    image->x = 300;
    image->y = 300;
    stage().insert(image);
    // The local pointer still keeps the image alive, so it is leaving the stage, not being
    // destroyed, that must stop the drawing.
    image->removeSelf();
    auto shot = shoot();
    EXPECT_EQ(shot->at(300, 300), (Rgb{0, 0, 0}));
}

// A 100 x 60 rectangle at (200, 200) (box 150..250 x 170..230) with corners of radius 20 and a
// 4-unit stroke inside its edge; a plain one at (600, 200); a 100 x 20 bar turned upright at
// (400, 200) (box 390..410 x 150..250).
TEST_F(ScreenshotTest, RectanglesFillStrokeRoundAndTurn) {
    open();
    stage().background = {1, 1, 1, 1};
    // Returns the rectangle so that a caller can still change it after it is on the stage; changes
    // made before shoot() show in the shot.
    auto make = [&](float w, float h, float radius, float x, float y) {
        auto rect = Rect::make(w, h, radius);
        rect->fill = {1, 0, 0, 1};
        rect->stroke = {0, 0, 1, 1};
        rect->strokeWidth = 4;
        rect->x = x;
        rect->y = y;
        stage().insert(rect);
        return rect;
    };
    make(100, 60, 20, 200, 200);
    make(100, 60, 0, 600, 200);
    auto bar = make(100, 20, 0, 400, 200);
    bar->strokeWidth = 0;
    bar->rotation = 90;
    auto shot = shoot();

    struct Sample {
        const char* what;
        int x, y;
        Rgb expected;
    };
    // For the rounded box the top-left corner's circle is centred at (170, 190). The point (152,
    // 172) is about 25 from it, beyond the radius of 20, so the background shows. The point (163,
    // 183) is about 10 away, inside the 16 left within the stroke, so it is fill. The plain box is
    // blue right into its corner.
    for (const Sample& s :
         {Sample{"rounded: middle", 200, 200, kRedRgb},
          Sample{"rounded: top edge", 200, 171, kBlueRgb},
          Sample{"rounded: left edge", 151, 200, kBlueRgb},
          Sample{"rounded: cut corner", 152, 172, kWhiteRgb},
          Sample{"rounded: inside the corner", 163, 183, kRedRgb},
          Sample{"rounded: above", 200, 167, kWhiteRgb}, Sample{"plain: middle", 600, 200, kRedRgb},
          Sample{"plain: corner", 551, 171, kBlueRgb},
          Sample{"plain: left edge", 551, 200, kBlueRgb},
          Sample{"plain: left of it", 548, 200, kWhiteRgb},
          Sample{"turned: top", 400, 155, kRedRgb}, Sample{"turned: bottom", 400, 245, kRedRgb},
          Sample{"turned: beside", 385, 200, kWhiteRgb}})
        EXPECT_THAT(shot->at(s.x, s.y), Near(s.expected, 8)) << s.what;
}

TEST_F(ScreenshotTest, TextIsDrawnInItsColourAndRedrawnWhenItChanges) {
    // The font file has to be in the asset folder before the font is asked for below.
    useCartoonFont();
    open();
    stage().background = {1, 1, 1, 1};
    auto font = engine->resources().font("cartoon", 40);
    ASSERT_NE(font, nullptr);
    auto text = Text::make(font, "Skidline");
    text->x = 640;
    text->y = 360;
    text->color = {1, 0, 0, 1};
    stage().insert(text);

    // Counts only nearly solid ink: an edge pixel half covered by red on white is about (255, 128,
    // 128) and is left out. The test for blue mirrors this, so the two counts can be compared.
    auto reddish = [](Rgb c) { return c.r > 200 && c.g < 120 && c.b < 120; };
    auto bluish = [](Rgb c) { return c.b > 200 && c.r < 120 && c.g < 120; };
    auto notWhite = [](Rgb c) { return c.r < 250 || c.g < 250 || c.b < 250; };
    // The text's box around its centre, widened by 2 pixels on each side to leave room for
    // rounding and smoothed edges.
    int left = static_cast<int>(640 - text->width() / 2) - 2;
    int top = static_cast<int>(360 - text->height() / 2) - 2;
    int right = static_cast<int>(640 + text->width() / 2) + 2;
    int bottom = static_cast<int>(360 + text->height() / 2) + 2;

    auto red = shoot();
    int inked = red->count(left, top, right, bottom, reddish);
    EXPECT_GT(inked, 300);
    // Equal counts over the whole frame and over the box mean that no ink, however faint, lies
    // outside it.
    EXPECT_EQ(red->count(0, 0, 1280, 720, notWhite), red->count(left, top, right, bottom, notWhite))
        << "ink outside the text's box";

    text->color = {0, 0, 1, 1};
    auto blue = shoot();
    // Any red left over would mean that the text was still drawn in its earlier colour.
    EXPECT_EQ(blue->count(0, 0, 1280, 720, reddish), 0);
    EXPECT_GT(blue->count(left, top, right, bottom, bluish), 300);

    text->setText("Skidline Skidline");
    auto longer = shoot();
    // Twice the word should give about twice the ink, and half as much again is enough to pass:
    // 400 pixels before would need more than 600 now. The whole frame is counted because the box
    // above was measured for the shorter text.
    EXPECT_GT(longer->count(0, 0, 1280, 720, bluish), inked * 3 / 2);
}

// The frame is captured at 1280 x 720 and shown again at half size in the top-left quarter.
TEST_F(ScreenshotTest, ACapturedFrameCanBeShownAsAnImage) {
    open();
    EXPECT_EQ(platform->captureFrame(), nullptr);  // nothing drawn yet
    stage().background = {0, 0, 1, 1};
    auto rect = Rect::make(200, 200);
    rect->fill = {1, 0, 0, 1};
    rect->x = 300;
    rect->y = 360;
    stage().insert(rect);
    // A plain step is enough: the capture needs a drawn frame, not a saved file.
    engine->step();

    auto captured = platform->captureFrame();
    ASSERT_NE(captured, nullptr);
    EXPECT_EQ(captured->width(), 1280);
    EXPECT_EQ(captured->height(), 720);
    // The scene changes after the capture, so the red and blue found below can come only from the
    // captured picture.
    rect->removeSelf();
    stage().background = {0, 0, 0, 1};
    auto shown = Image::make(captured);
    // Anchored at its top-left corner, the half-size picture covers 640 x 360 from the origin. The
    // rectangle's centre moves from (300, 360) to (150, 180), and (500, 100) shows what was at
    // (1000, 200).
    shown->anchorX = shown->anchorY = 0;
    shown->xScale = shown->yScale = 0.5f;
    stage().insert(shown);

    auto shot = shoot();
    EXPECT_EQ(shot->at(150, 180), kRedRgb);         // the rect, at half size
    EXPECT_EQ(shot->at(500, 100), kBlueRgb);        // the captured background
    EXPECT_EQ(shot->at(900, 500), (Rgb{0, 0, 0}));  // today's background
}

TEST_F(ScreenshotTest, NoScreenshotBeforeTheFirstFrame) {
    open();
    EXPECT_FALSE(platform->saveScreenshot(folder / "early.png"));
    // Exactly one line in the whole log, so opening the platform and engine must log nothing
    // either.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder / "early.png"));
}

TEST_F(ScreenshotTest, UnwritableScreenshotIsReportedNamingTheFile) {
    open();
    // With a frame drawn, the refusal below comes from the file and not from having nothing to
    // save.
    engine->step();
    // The folder is never created, so the file cannot be written.
    auto file = folder / "no such folder" / "shot.png";
    EXPECT_FALSE(platform->saveScreenshot(file));
    EXPECT_TRUE(log.contains(file.string()));
}

}  // namespace
}  // namespace skidline::engine::sdl
