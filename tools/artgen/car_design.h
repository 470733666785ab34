#pragma once
// What one car looks like, as the car painter reads it. All lengths are pixels of the
// 128 x 256 car image, measured from its centre; y grows toward the tail (the nose points up).

#include <string>
#include <vector>

#include "color.h"
#include "shapes.h"

namespace skidline::artgen {

inline constexpr int kCarWidth = 128;
inline constexpr int kCarHeight = 256;

struct CarDesign {
    std::string file;
    Color body;
    Color accent;                       // stripes, livery
    Color trim = Color::hex(0x24252e);  // bumpers, grilles, intakes
    Color rim = Color::hex(0xb9c0cc);

    // The body's right half: (half-width, y) from the nose to the tail; the left half mirrors it.
    std::vector<Vec> outline;

    // The glasshouse: windscreen foot, roof front and back, rear-window foot (y), and the
    // half-widths at the windscreen foot, along the roof and at the rear-window foot.
    double screenY = -40, roofFrontY = -12, roofBackY = 40, rearY = 62;
    double screenHalf = 40, roofHalf = 36, rearHalf = 38;
    bool openTop = false;  // a roadster: windscreen and seats instead of a roof
    bool canopy = false;   // a racing prototype's bubble cockpit

    double frontAxle = -72, rearAxle = 74;
    double tyreHalf = 50;  // half the track, to the tyre centres
    double tyreWidth = 16, tyreLength = 38;
    double rearTyreWidth = 16;

    enum class Stripes { None, Twin, Centre, Sides } stripes = Stripes::None;
    double stripeWidth = 9;
    enum class Spoiler { None, Lip, Ducktail, Wing, BigWing } spoiler = Spoiler::None;
    enum class Lights { Round, Square, Slim } lights = Lights::Round;
    bool bonnetScoop = false;
    bool sideIntakes = false;
    bool roofFin = false;
    bool twoToneRoof = false;  // roof in the accent colour
    bool mirrors = true;
};

// The eleven player cars (car10 ... car20), the opponent (car5) and car1b.
std::vector<CarDesign> carDesigns();

}  // namespace skidline::artgen
