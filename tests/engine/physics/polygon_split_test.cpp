// Splitting outlines into convex pieces of at most eight corners.

#include "engine/physics/polygon_split.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace skidline::engine::physics {
namespace {

Outline outlineOf(std::initializer_list<float> xy) {
    Outline out;
    for (auto it = xy.begin(); it != xy.end(); it += 2) out.push_back({*it, *(it + 1)});
    return out;
}

Outline regularPolygon(int corners, float radius) {
    Outline out;
    for (int i = 0; i < corners; ++i) {
        double angle = 2 * 3.141592653589793 * i / corners;
        out.push_back({static_cast<float>(radius * std::cos(angle)),
                       static_cast<float>(radius * std::sin(angle))});
    }
    return out;
}

Outline star(int points, float outer, float inner) {
    Outline out;
    for (int i = 0; i < 2 * points; ++i) {
        double angle = 3.141592653589793 * i / points;
        float r = i % 2 == 0 ? outer : inner;
        out.push_back(
            {static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))});
    }
    return out;
}

bool convex(const Outline& piece) {
    for (size_t i = 0; i < piece.size(); ++i) {
        const Point& a = piece[i];
        const Point& b = piece[(i + 1) % piece.size()];
        const Point& c = piece[(i + 2) % piece.size()];
        double turn = double(b.x - a.x) * (c.y - b.y) - double(b.y - a.y) * (c.x - b.x);
        if (turn <= 0) return false;  // pieces come counter-clockwise with no straight corners
    }
    return true;
}

// Even-odd rule.
bool inside(const Outline& outline, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point& a = outline[i];
        const Point& b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

struct SplitCase {
    std::string name;
    Outline outline;
    double area;  // worked out by hand
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, PiecesAreConvexSmallAndCoverTheOutlineExactly) {
    const SplitCase& c = GetParam();
    std::vector<Outline> pieces = splitIntoConvex(c.outline, 8);
    ASSERT_FALSE(pieces.empty());
    double total = 0;
    for (const Outline& piece : pieces) {
        EXPECT_GE(piece.size(), 3u);
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(convex(piece));
        double area = signedArea(piece);
        EXPECT_GT(area, 0);
        total += area;
        // A piece lies inside the outline: its centroid does (for a convex piece, enough
        // together with the exact total area to rule out overlaps and spills).
        double cx = 0, cy = 0;
        for (const Point& p : piece) {
            cx += p.x;
            cy += p.y;
        }
        EXPECT_TRUE(inside(c.outline, cx / piece.size(), cy / piece.size()));
    }
    EXPECT_NEAR(total, c.area, c.area * 1e-5);
}

constexpr double kPi = 3.141592653589793;

INSTANTIATE_TEST_SUITE_P(
    Outlines, Split,
    ::testing::Values(
        SplitCase{"Square", outlineOf({0, 0, 10, 0, 10, 10, 0, 10}), 100},
        SplitCase{"SquareClockwise", outlineOf({0, 0, 0, 10, 10, 10, 10, 0}), 100},
        // 30 x 20 with a 10 x 10 notch from the top middle.
        SplitCase{"U",
                  outlineOf({-15, -10, -5, -10, -5, 0, 5, 0, 5, -10, 15, -10, 15, 10, -15, 10}),
                  500},
        // An L of two 10 x 10 squares and a 10 x 20 bar.
        SplitCase{"L", outlineOf({0, 0, 10, 0, 10, 20, 30, 20, 30, 30, 0, 30}), 500},
        // 12 corners on a circle of radius 100: 12 triangles of (1/2) r^2 sin 30 degrees.
        SplitCase{"TwelveGon", regularPolygon(12, 100), 12 * 0.5 * 100 * 100 * 0.5},
        // Five-pointed star: 10 triangles of (1/2) R r sin 36 degrees.
        SplitCase{"Star", star(5, 100, 40), 10 * 0.5 * 100 * 40 * std::sin(kPi / 5)},
        // Repeated corners and corners in the middle of an edge change nothing.
        SplitCase{"SquareWithNoise",
                  outlineOf({0, 0, 5, 0, 10, 0, 10, 0, 10, 10, 0, 10, 0, 10, 0, 5}), 100},
        // The car's eight corners, kept as one piece.
        SplitCase{
            "PlayerCar",
            outlineOf({-1, -63, 19, -56, 25, -32, 25, 49, 2, 58, -26, 49, -27, -33, -21, -55}),
            // Shoelace formula over the eight corners.
            5634.5},
        SplitCase{"SixteenGon", regularPolygon(16, 100), 16 * 0.5 * 100 * 100 * std::sin(kPi / 8)}),
    [](const auto& info) { return info.param.name; });

TEST(SplitShapes, ConvexOutlinesOfUpToEightCornersStayWhole) {
    EXPECT_EQ(splitIntoConvex(regularPolygon(8, 50)).size(), 1u);
    EXPECT_EQ(splitIntoConvex(regularPolygon(8, 50)).front().size(), 8u);
}

TEST(SplitShapes, DegenerateOutlinesGiveNoPieces) {
    EXPECT_THAT(splitIntoConvex({}), ::testing::IsEmpty());
    EXPECT_THAT(splitIntoConvex(outlineOf({0, 0, 10, 10})), ::testing::IsEmpty());
    EXPECT_THAT(splitIntoConvex(outlineOf({0, 0, 5, 5, 10, 10})), ::testing::IsEmpty());
    EXPECT_THAT(splitIntoConvex(outlineOf({3, 3, 3, 3, 3, 3, 3, 3})), ::testing::IsEmpty());
    // There and back along one line.
    EXPECT_THAT(splitIntoConvex(outlineOf({0, 0, 10, 0, 20, 0, 10, 0})), ::testing::IsEmpty());
}

TEST(SplitShapes, SelfCrossingOutlineStillGivesConvexPieces) {
    // A bow tie: not a simple polygon, but it must not hang or give unusable pieces.
    for (const Outline& piece : splitIntoConvex(outlineOf({0, 0, 10, 10, 10, 0, 0, 10}))) {
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(convex(piece));
    }
}

}  // namespace
}  // namespace skidline::engine::physics
