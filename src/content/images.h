#pragma once
// Every image of the game under "Images/" (the glyphs under "Images/chars/" aside) with the
// size it is painted at. The art tool paints exactly these, the asset checks hold its output to
// them and the game finds them by these names.
//
// World images are at the level units of the track data (one unit, one pixel); cars are painted
// at twice the size the race shows them; interface images at the size the screens are laid out
// for.

#include <array>
#include <string>
#include <string_view>

namespace skidline::content {

struct ImageSpec {
    const char* name;  // "acc": Images/acc.png
    int width, height;
};

inline constexpr std::array<ImageSpec, 62> kImages = {{
    // Road pieces.
    {"0", 291, 926},
    {"1", 315, 315},
    {"2", 676, 924},
    {"3", 810, 546},
    {"5", 1321, 670},
    {"6", 925, 363},
    // Obstacles.
    {"barrier", 70, 995},
    {"barrier_l", 995, 70},
    {"obst1", 560, 538},
    {"obst2", 1024, 256},
    {"obst3", 1024, 256},
    {"obst4", 512, 128},
    {"obst5", 512, 512},
    {"rock1", 297, 248},
    {"rock3", 120, 99},
    {"tree", 150, 138},
    // Markers of the race.
    {"finish", 600, 211},
    {"blockade", 1024, 64},
    {"unlock", 1024, 64},
    {"point", 256, 256},
    {"marks", 64, 20},
    // Cars: the opponent, a spare, and the garage's eleven.
    {"car5", 128, 256},
    {"car1b", 128, 256},
    {"car10", 128, 256},
    {"car11", 128, 256},
    {"car12", 128, 256},
    {"car13", 128, 256},
    {"car14", 128, 256},
    {"car15", 128, 256},
    {"car16", 128, 256},
    {"car17", 128, 256},
    {"car18", 128, 256},
    {"car19", 128, 256},
    {"car20", 128, 256},
    // Ground tiles.
    {"grass", 590, 590},
    {"grass1", 590, 590},
    {"bg1", 590, 590},
    {"bg2", 590, 590},
    {"bg3", 590, 590},
    {"bg4", 590, 590},
    // Screens and their buttons.
    {"icon", 1000, 440},
    {"bg", 1680, 960},
    {"race", 420, 300},
    {"garage", 420, 300},
    {"back", 240, 104},
    {"buy", 240, 104},
    {"drive", 240, 104},
    {"go", 240, 104},
    {"left", 124, 132},
    {"right", 124, 132},
    {"normal", 280, 112},
    {"fast", 280, 112},
    {"furious", 280, 112},
    {"locked", 84, 100},
    {"arrow2", 96, 80},
    {"gp", 140, 140},
    {"upgr", 30, 50},
    // The race's controls.
    {"acc", 172, 172},
    {"arrow", 172, 152},
    {"reverse", 132, 132},
    {"pause", 104, 104},
    // The in-house interstitial.
    {"ad", 1280, 720},
}};

// The image named `name`; nullptr when there is none.
const ImageSpec* findImage(std::string_view name);

// Its path inside the asset folder: "Images/<name>.png".
std::string imageFile(std::string_view name);

}  // namespace skidline::content
