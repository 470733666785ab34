#include "trackgen/piece_paths.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace skidline::trackgen {
namespace {

// The runs in the direction in which road_pieces.h draws each centre line.
PieceRun forwardRun(std::string_view asset) {
    PieceRun r;
    if (asset == "0_png") {
        r.entry = {0, -463}, r.entryHeading = 180, r.exit = {0, 463}, r.exitHeading = 180;
    } else if (asset == "1_png") {
        r.entry = {0, -157}, r.entryHeading = 180, r.exit = {0, 157}, r.exitHeading = 180;
    } else if (asset == "6_png") {
        r.entry = {-462.5, 0}, r.entryHeading = 90, r.exit = {462.5, 0}, r.exitHeading = 90;
    } else if (asset == "2_png") {
        // Hairpin: in along the upper leg, round the half circle on the right, out the lower leg.
        r.entry = {-338, -316.5}, r.entryHeading = 90, r.exit = {-338, 316.5}, r.exitHeading = 270;
        r.turn = 180, r.arcCentre = {-124, 0}, r.radius = 316.5, r.arcStart = 0;
        r.legBefore = 214, r.legAfter = 214, r.innerRadius = 171, r.outerRadius = 462;
    } else if (asset == "3_png") {
        // Right-angle bend: in from the left along the bottom leg, out at the top right.
        r.entry = {-405, 127.5}, r.entryHeading = 90, r.exit = {259.5, -273}, r.exitHeading = 0;
        r.turn = -90, r.arcCentre = {-141, -273}, r.radius = 400.5, r.arcStart = 180;
        r.legBefore = 264, r.legAfter = 0, r.innerRadius = 255, r.outerRadius = 546;
    } else if (asset == "5_png") {
        // Sweeping U-turn over the top, from the bottom left end to the bottom right end.
        r.entry = {-515, 325.5}, r.entryHeading = 0, r.exit = {515, 325.5}, r.exitHeading = 180;
        r.turn = 180, r.arcCentre = {0, 325.5}, r.radius = 515, r.arcStart = 270;
        r.innerRadius = 369.5, r.outerRadius = 660.5;
    } else {
        throw std::invalid_argument("not a road piece: " + std::string(asset));
    }
    return r;
}

PieceRun reversed(const PieceRun& f) {
    PieceRun r = f;
    r.entry = f.exit, r.exit = f.entry;
    r.entryHeading = wrapDegrees(f.exitHeading + 180);
    r.exitHeading = wrapDegrees(f.entryHeading + 180);
    r.turn = -f.turn;
    r.arcStart = wrapDegrees(f.arcStart + f.turn);
    r.legBefore = f.legAfter, r.legAfter = f.legBefore;
    return r;
}

}  // namespace

bool isStraightPiece(std::string_view asset) {
    return asset == "0_png" || asset == "1_png" || asset == "6_png";
}

bool isBendPiece(std::string_view asset) {
    return asset == "2_png" || asset == "3_png" || asset == "5_png";
}

PieceRun straightRun(std::string_view asset) {
    if (!isStraightPiece(asset))
        throw std::invalid_argument("not a straight: " + std::string(asset));
    return forwardRun(asset);
}

PieceRun bendRun(std::string_view asset, Turn turn) {
    if (!isBendPiece(asset)) throw std::invalid_argument("not a bend: " + std::string(asset));
    PieceRun f = forwardRun(asset);
    bool forwardTurnsRight = f.turn > 0;
    return forwardTurnsRight == (turn == Turn::Right) ? f : reversed(f);
}

Vec2 arcPoint(const PieceRun& run, double along, double radius) {
    double direction = run.arcStart + (run.turn > 0 ? along : -along);
    return run.arcCentre + headingVector(direction) * radius;
}

}  // namespace skidline::trackgen
