#pragma once
// The five tracks as the game's design describes them: settings, counts, the placement of every
// object the race looks up, and the layout rules all tracks follow. The track tool builds to
// these numbers and the track checks hold the committed level files against them.

#include <array>
#include <string_view>

namespace skidline::trackgen {

// Road pieces and obstacles in the order the count tables use.
inline constexpr std::array<std::string_view, 6> kRoadAssets = {"0_png", "1_png", "2_png",
                                                                "3_png", "5_png", "6_png"};
inline constexpr std::array<std::string_view, 10> kObstacleAssets = {
    "barrier_png", "barrier_l_png", "obst1_png", "obst2_png", "obst3_png",
    "obst4_png",   "obst5_png",     "rock1_png", "rock3_png", "tree_png"};
inline constexpr std::string_view kOpponentAsset = "car5_png";
inline constexpr std::string_view kWaypointAsset = "point_png";
inline constexpr std::string_view kFinishAsset = "finish_png";
inline constexpr std::string_view kBlockadeAsset = "blockade_png";
inline constexpr std::string_view kUnlockAsset = "unlock_png";

struct Spot {
    int x = 0, y = 0;
};

struct MarkerBar {
    int x = 0, y = 0;
    int rotation = 0;  // degrees clockwise; at 0 the bar lies across a road running up the screen
};

// A road piece shown at other than its natural size.
struct ScaledPiece {
    std::string_view asset;
    int width = 0, height = 0;
    int count = 0;
};

// Shares of the loop, in percent, measured from p1 in the direction of travel.
struct MarkerShares {
    double unlock = 0, finish = 0, blockade = 0, start = 0, opponent = 0;
};

struct TrackEntry {
    int number = 0;
    std::string_view level;       // "level1"
    int clearGrey = 0;            // background clear colour: red = green = blue = clearGrey / 255
    std::string_view background;  // the tile the race lays under the track
    int waypoints = 0;
    double loopLength = 0;  // closed chain of straight lines between waypoint centres
    bool clockwise = false;
    int spanWidth = 0, spanHeight = 0;  // box around every object, rotated outlines included
    int roadObjects = 0;
    int obstacleObjects = 0;          // layer "objects" without its three markers
    std::array<int, 6> roadPieces{};  // by kRoadAssets
    std::array<int, 10> obstacles{};  // by kObstacleAssets
    Spot start;                       // the start marker "player_coord"
    int startWidth = 0, startHeight = 0;
    Spot opponentOffset;  // from the start marker
    Spot firstWaypointOffset;
    MarkerBar finish, blockade, unlock;
    int blockadeWidth = 1024, blockadeHeight = 64;  // as shown
    MarkerShares shares;
    double finishToStart = 0;  // loop length from the finish line to the start marker
    std::array<ScaledPiece, 2> scaledPieces{};
};

inline constexpr std::array<TrackEntry, 5> kTracks = {{
    {1,
     "level1",
     105,
     "Images/grass.png",
     41,
     41894,
     true,
     11016,
     6050,
     56,
     99,
     {25, 9, 4, 11, 6, 1},
     {23, 32, 19, 13, 9, 2, 1, 0, 0, 0},
     {1144, 1552},
     48,
     64,
     {120, 0},
     {68, -516},
     {1208, 3178, 0},
     {982, 2080, 0},
     {3088, 5456, 78},
     1892,
     80,
     {85.8, 94.9, 97.5, 98.8, 98.8},
     1626,
     {}},
    {2,
     "level2",
     192,
     "Images/bg2.png",
     30,
     39221,
     false,
     9974,
     9978,
     51,
     112,
     {21, 11, 6, 8, 5, 0},
     {25, 30, 14, 7, 9, 9, 15, 1, 1, 1},
     {9640, 7944},
     80,
     80,
     {72, -152},
     {0, -916},
     {8032, 8062, 42},
     {9080, 8136, 100},
     {5620, 6776, 321},
     1024,
     64,
     {83.6, 92.3, 95.5, 97.7, 98.1},
     2098,
     {}},
    {3,
     "level3",
     192,
     "Images/bg1.png",
     32,
     37687,
     false,
     11011,
     9162,
     49,
     107,
     {17, 12, 4, 10, 6, 0},
     {23, 30, 15, 10, 6, 8, 14, 0, 0, 1},
     {10368, 6968},
     64,
     80,
     {128, -184},
     {68, -1472},
     {10412, 7654, 0},
     {10400, 7316, 357},
     {8276, 6996, 28},
     1024,
     64,
     {85.7, 94.3, 95.2, 96.1, 96.6},
     686,
     {}},
    {4,
     "level4",
     192,
     "Images/bg3.png",
     33,
     46949,
     false,
     9285,
     10611,
     64,
     119,
     {27, 13, 3, 12, 9, 0},
     {34, 26, 13, 10, 7, 13, 16, 0, 0, 0},
     {2030, 1892},
     68,
     104,
     {-142, -116},
     {14, -1296},
     {1984, 2666, 0},
     {2096, 2200, 0},
     {680, 1844, 0},
     1024,
     64,
     {87.5, 95.6, 96.6, 97.2, 97.5},
     774,
     {{{"5_png", 1328, 672, 2}, {"0_png", 288, 928, 1}}}},
    {5,
     "level5",
     192,
     "Images/bg4.png",
     23,
     29000,
     true,
     7524,
     6556,
     40,
     63,
     {17, 7, 4, 11, 1, 0},
     {7, 9, 8, 13, 5, 10, 9, 1, 1, 0},
     {1744, 2518},
     72,
     92,
     {96, -182},
     {72, -1050},
     {1796, 3042, 0},
     {1824, 2696, 0},
     {1628, 4348, 0},
     1024,
     64,
     {90.1, 94.6, 95.8, 96.4, 97.0},
     523,
     {}},
}};

// Rules every track follows, and the margins the race needs.
namespace rules {
inline constexpr int kCanvasWidth = 11000, kCanvasHeight = 10000;
inline constexpr double kGravityX = 0, kGravityY = 0;
inline constexpr int kPositionIterations = 8, kVelocityIterations = 3;

inline constexpr double kLoopTolerance = 0.02;  // loop length and span, as a fraction
inline constexpr double kShareTolerance = 1.0;  // marker shares, percentage points
inline constexpr double kMinNeighbourDistance = 262, kMaxNeighbourDistance = 3738;
inline constexpr double kMaxStartGridDistance = 230;
inline constexpr double kMinStagger = 116, kMaxStagger = 184;  // tracks 2 to 5
inline constexpr double kMinFirstWaypointAhead = 516, kMaxFirstWaypointAhead = 1472;
inline constexpr double kMinBlockadeBehind = 195, kMaxBlockadeBehind = 592;
inline constexpr double kMinFinishToStart = 523, kMaxFinishToStart = 2098;
inline constexpr double kMinUnlockShare = 83, kMaxUnlockShare = 91;
inline constexpr double kMaxBarOffSquare = 20;  // degrees

// Road along the waypoint loop: sampled every kSampleStep, with road to each side of the line.
// The aim is 100 units. With road pieces 291 wide, a bend driven with a single waypoint keeps at
// most about 84 units unless a joint patch or a second waypoint widens it, and tracks 2 to 5 have
// too few waypoints and patches for every bend, so they keep at least 80.
inline constexpr double kSampleStep = 10;
inline constexpr double kRoadMargin = 100;
inline constexpr std::array<double, 5> kRoadMarginOfTrack = {100, 80, 80, 80, 80};
// No solid body (the blockade aside, which the race opens) nearer the loop line than this.
inline constexpr double kSolidClearance = 150;
}  // namespace rules

}  // namespace skidline::trackgen
