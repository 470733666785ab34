#pragma once
// A track's compact layout description (tools/trackgen/layouts/trackN.json): the centre line as
// a list of steps a turtle takes from the first waypoint, heading up the screen, with the road
// pieces, waypoints and barriers each step lays, and the settings for scattering obstacles.
//
//   {"straight": 1200, "pieces": 2}         a straight of that length (or "fit": solved so the
//                                           loop closes), covered by the pieces spread evenly
//   {"bend": "3_png", "turn": "right"}      a bend piece driven the given way
//   {"kink": -20, "joint": true}            turn on the spot, with a joint patch over the corner
//   {"waypoint": 0}                         a waypoint here, shifted sideways (+ right)
//   {"piece": "1_png", "along": 0, ...}     an extra road piece beside the turtle
//   {"obstacle": "obst4_png", "along": 0, ...}  an obstacle beside the turtle
// See README.md for every field.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "trackgen/geometry.h"
#include "trackgen/piece_paths.h"

namespace skidline::trackgen {

struct PieceChoice {
    std::string asset;
    int width = 0, height = 0;  // shown size when scaled; 0 for natural size
};

struct Barriers {
    int left = 0, right = 0;  // bars along each side of a straight
    double offset = 260;      // from the centre line to the bar's middle
};

struct Placement {
    std::string asset;
    int width = 0, height = 0;      // a road piece's shown size when scaled
    double along = 0, lateral = 0;  // from the turtle: ahead, and to its right
    double rotation = 0;            // relative to the turtle's heading
};

struct LayoutStep {
    enum class Kind { Straight, Bend, Kink, Waypoint, Piece, Obstacle };
    Kind kind = Kind::Straight;
    int line = 0;  // index in the path, for messages

    // Straight
    double length = 0;
    bool fit = false;
    std::vector<PieceChoice> pieces;
    std::vector<double> waypointsAt;  // fractions of the length
    Barriers barriers;
    std::string align = "spread";         // "spread", "start" or "end" for a lone short piece
    double leaveStart = 0, leaveEnd = 0;  // lengths at each end that other pieces cover; a
                                          // negative one reaches past that end instead

    // Bend
    PieceChoice bend;
    Turn turn = Turn::Right;
    bool legs = true;  // false: the arc starts here and the legs overlap the road around
    std::vector<PieceChoice> with;  // pieces laid on the same arc centre, turning the same way
    std::optional<std::vector<double>> waypointAngles;  // degrees past the arc start
    double waypointRadius = 0;                          // 0: on the arc's own radius
    bool waypointJoints = false;  // a joint patch under each waypoint, widening the road there
    int bendBarriers = 0;
    double barrierGap = 80;  // asphalt edge to barrier

    // Kink
    double angle = 0;
    bool joint = false;

    // Waypoint: sideways shift
    double lateral = 0;

    // Piece, Obstacle
    Placement placement;
};

struct Scenery {
    std::uint64_t seed = 1;
    double nearest = 180;            // obstacles keep this far from the loop line
    double farthest = 900;           // and stay within this of the road's centre line
    double boxLeft = 0, boxTop = 0;  // the span box's top left; its size is the track's span
    bool edges = false;  // an obstacle against each edge of the box that the road falls short of
};

// A barrier or solid obstacle placed in level coordinates to close the ring round the finish
// line (the road from the unlock bar to the blockade), so that no car from the start can get
// there round the blockade. Walls are kept whatever the spread of the other barriers.
struct Wall {
    Vec2 at;
    double axis = 0;       // a barrier: heading of its long side
    std::string obstacle;  // or this obstacle asset, at `rotation`
    double rotation = 0;
};

struct Layout {
    int track = 0;
    std::vector<LayoutStep> path;
    std::vector<Wall> walls;
    Scenery scenery;
};

// Reads and checks a layout file; throws std::runtime_error naming the file and the fault.
Layout readLayout(const std::filesystem::path& file);

}  // namespace skidline::trackgen
