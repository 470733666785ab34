#pragma once
// How a car drives through each road piece: where it enters and leaves (in the piece's own
// coordinates, as tools/common/road_pieces.h lays the piece out), which way it turns, and for
// the bends the arc it follows. The track tool lays pieces end to end along a centre line with
// these runs.

#include <string_view>

#include "trackgen/geometry.h"

namespace skidline::trackgen {

enum class Turn { Left, Right };

struct PieceRun {
    Vec2 entry;
    double entryHeading = 0;
    Vec2 exit;
    double exitHeading = 0;
    double turn = 0;  // signed degrees, positive to the right
    // Bends: the arc of the centre line.
    Vec2 arcCentre;
    double radius = 0;
    double arcStart = 0;                      // heading from the arc centre to where the arc begins
    double legBefore = 0, legAfter = 0;       // straight centre line before and after the arc
    double innerRadius = 0, outerRadius = 0;  // the asphalt band of the arc
};

bool isStraightPiece(std::string_view asset);
bool isBendPiece(std::string_view asset);

// The run along a straight piece ("0_png", "1_png" or "6_png").
PieceRun straightRun(std::string_view asset);
// The run through a bend ("2_png", "3_png" or "5_png") that turns the given way; every bend
// turns either way depending on the end it is entered from.
PieceRun bendRun(std::string_view asset, Turn turn);

// Point of a bend's arc `along` degrees past the arc's start, at `radius` from its centre, in the
// piece's own coordinates.
Vec2 arcPoint(const PieceRun& run, double along, double radius);

}  // namespace skidline::trackgen
