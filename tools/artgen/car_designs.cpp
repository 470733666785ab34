// The cars of the game. Each step up the garage is a faster, dearer kind of car: boxy
// hatchbacks first, then a saloon, coupes, a muscle car, a roadster, grand tourers, a
// supercar and, last, a racing prototype. Every car has its own colour.

#include "car_design.h"

#include "content/cars.h"

namespace skidline::artgen {

namespace {

using Spoiler = CarDesign::Spoiler;
using Stripes = CarDesign::Stripes;
using Lights = CarDesign::Lights;

// The image file of the garage's car `n`, as the car table names it.
std::string garageCarFile(int n) {
    // The table's image name is used without an extension, so it is added here. The callers below
    // use n from 1 to 11.
    return std::string(content::car(n).image) + ".png";
}

// The accent colour stays at its default because nothing on this car is painted with it: no
// stripes, two-tone roof, seats or big wing.
CarDesign hatchback() {
    CarDesign d;
    d.file = garageCarFile(1);
    d.body = Color::hex(0x5fb2ee);
    // The points must run from nose to tail with y rising, since the painter takes the first and
    // last y as the car's ends and interpolates between neighbours. Starting at half-width 34
    // gives a blunt nose 68 pixels wide.
    d.outline = {{34, -122}, {46, -118}, {51, -104}, {52, -76}, {52, 60},
                 {52, 96},   {50, 108},  {44, 114},  {32, 116}};
    // The roof runs 104 pixels, from -28 to 76, and the rear window ends 24 pixels short of the
    // tail, which leaves hardly any boot.
    d.screenY = -52, d.roofFrontY = -28, d.roofBackY = 76, d.rearY = 92;
    d.screenHalf = 44, d.roofHalf = 40, d.rearHalf = 40;
    // The tyres reach 45 + 8 = 53 pixels from the centre line, one past the body's 52, so just a
    // sliver shows beside it.
    d.frontAxle = -80, d.rearAxle = 78, d.tyreHalf = 45;
    return d;
}

CarDesign hotHatch() {
    CarDesign d;
    d.file = garageCarFile(2);
    d.body = Color::hex(0x72c93c);
    d.accent = Color::hex(0xf5f7fa);
    d.twoToneRoof = true;
    // The waist narrows to 51 between the axles and widens to 54 near the back wheels, giving
    // flared arches.
    d.outline = {{34, -123}, {47, -119}, {52, -106}, {53, -78}, {51, -40},
                 {51, 30},   {54, 66},   {53, 100},  {48, 112}, {33, 116}};
    d.screenY = -48, d.roofFrontY = -24, d.roofBackY = 72, d.rearY = 90;
    d.screenHalf = 44, d.roofHalf = 39, d.rearHalf = 40;
    d.frontAxle = -80, d.rearAxle = 78, d.tyreHalf = 46;
    d.spoiler = Spoiler::Lip;
    return d;
}

CarDesign saloon() {
    CarDesign d;
    d.file = garageCarFile(3);
    d.body = Color::hex(0x9ea9bf);
    d.outline = {{32, -124}, {45, -120}, {51, -107}, {52, -80},
                 {52, 90},   {51, 106},  {46, 113},  {32, 116}};
    // A shorter roof than the hatchbacks have: the rear window ends at 66, which leaves 50 pixels
    // of boot before the tail at 116.
    d.screenY = -38, d.roofFrontY = -12, d.roofBackY = 44, d.rearY = 66;
    d.screenHalf = 44, d.roofHalf = 39, d.rearHalf = 40;
    d.lights = Lights::Square;
    return d;
}

CarDesign sportSaloon() {
    CarDesign d;
    d.file = garageCarFile(4);
    d.body = Color::hex(0x2f62e0);
    d.accent = Color::hex(0xf5f7fa);
    d.stripes = Stripes::Centre;
    d.stripeWidth = 6;
    d.outline = {{30, -124}, {45, -120}, {52, -107}, {53, -80}, {51, -30},
                 {52, 40},   {54, 80},   {52, 106},  {46, 113}, {32, 116}};
    d.screenY = -36, d.roofFrontY = -10, d.roofBackY = 42, d.rearY = 64;
    d.screenHalf = 43, d.roofHalf = 38, d.rearHalf = 39;
    d.lights = Lights::Square;
    d.spoiler = Spoiler::Lip;
    d.tyreWidth = 17, d.rearTyreWidth = 17;
    return d;
}

CarDesign coupe() {
    CarDesign d;
    d.file = garageCarFile(5);
    d.body = Color::hex(0xff8b1f);
    d.outline = {{24, -125}, {40, -121}, {50, -108}, {53, -80}, {50, -20},
                 {53, 60},   {52, 100},  {46, 112},  {30, 116}};
    // The windscreen sits further back than on the saloons, for a long bonnet: 97 pixels from the
    // nose at -125 to -28.
    d.screenY = -28, d.roofFrontY = -2, d.roofBackY = 36, d.rearY = 66;
    d.screenHalf = 41, d.roofHalf = 34, d.rearHalf = 37;
    d.lights = Lights::Slim;
    d.spoiler = Spoiler::Ducktail;
    return d;
}

CarDesign muscle() {
    CarDesign d;
    d.file = garageCarFile(6);
    d.body = Color::hex(0xe5342e);
    d.accent = Color::hex(0xf7f7f2);
    d.stripes = Stripes::Twin;
    d.outline = {{38, -125}, {49, -121}, {53, -110}, {54, -80}, {51, -30},
                 {52, 40},   {55, 80},   {54, 106},  {48, 114}, {36, 116}};
    // The bonnet scoop is placed from screenY, filling y from -62 to -32, so moving the windscreen
    // moves it too.
    d.screenY = -16, d.roofFrontY = 8, d.roofBackY = 50, d.rearY = 70;
    d.screenHalf = 42, d.roofHalf = 37, d.rearHalf = 39;
    d.lights = Lights::Square;
    d.bonnetScoop = true;
    d.spoiler = Spoiler::Lip;
    // The wide rear tyres reach 47 + 10 = 57, two past the body's widest point.
    d.tyreHalf = 47, d.rearTyreWidth = 20;
    return d;
}

CarDesign roadster() {
    CarDesign d;
    d.file = garageCarFile(7);
    d.body = Color::hex(0xffe03a);
    d.accent = Color::hex(0xc93a2e);
    d.outline = {{22, -125}, {38, -121}, {48, -110}, {52, -86}, {49, -30},
                 {50, 40},   {53, 80},   {51, 104},  {44, 113}, {26, 116}};
    d.openTop = true;
    // An open car has no roof front or rear window, so those measures keep their defaults unread.
    // roofBackY ends the cockpit tub and places the headrests.
    d.screenY = -22, d.roofBackY = 44;
    d.screenHalf = 42, d.roofHalf = 38;
    d.lights = Lights::Round;
    return d;
}

CarDesign grandTourer() {
    CarDesign d;
    d.file = garageCarFile(8);
    d.body = Color::hex(0x8c4fe6);
    d.outline = {{20, -125}, {36, -122}, {48, -110}, {53, -84}, {50, -30},
                 {52, 40},   {55, 76},   {54, 104},  {48, 113}, {30, 116}};
    d.screenY = -22, d.roofFrontY = 6, d.roofBackY = 40, d.rearY = 70;
    d.screenHalf = 40, d.roofHalf = 32, d.rearHalf = 35;
    d.lights = Lights::Slim;
    // The intakes sit 43 pixels ahead of the rear axle, here at y = 31, and take the trim colour.
    d.sideIntakes = true;
    d.spoiler = Spoiler::Ducktail;
    d.tyreWidth = 17, d.rearTyreWidth = 18;
    return d;
}

CarDesign sportsCar() {
    CarDesign d;
    d.file = garageCarFile(9);
    d.body = Color::hex(0x17bfb0);
    d.accent = Color::hex(0x23242c);
    d.stripes = Stripes::Centre;
    d.stripeWidth = 14;
    d.outline = {{18, -125}, {34, -122}, {47, -111}, {53, -86}, {50, -40},
                 {51, 20},   {55, 60},   {55, 100},  {50, 112}, {34, 116}};
    d.screenY = -34, d.roofFrontY = -10, d.roofBackY = 24, d.rearY = 44;
    d.screenHalf = 39, d.roofHalf = 31, d.rearHalf = 33;
    d.lights = Lights::Slim;
    d.sideIntakes = true;
    d.spoiler = Spoiler::Wing;
    d.tyreWidth = 17, d.rearTyreWidth = 20;
    return d;
}

CarDesign supercar() {
    CarDesign d;
    d.file = garageCarFile(10);
    d.body = Color::hex(0xb5ea2c);
    d.accent = Color::hex(0x22232b);
    d.trim = Color::hex(0x1d1e25);
    d.stripes = Stripes::Twin;
    d.stripeWidth = 5;
    // A first half-width of 12 makes the sharpest nose of the set, against 34 on the first
    // hatchback.
    d.outline = {{12, -126}, {30, -123}, {45, -114}, {53, -92}, {52, -50},
                 {50, -10},  {55, 40},   {56, 90},   {54, 110}, {40, 116}};
    d.screenY = -38, d.roofFrontY = -16, d.roofBackY = 14, d.rearY = 34;
    d.screenHalf = 37, d.roofHalf = 28, d.rearHalf = 31;
    d.lights = Lights::Slim;
    d.sideIntakes = true;
    // A big wing would reach 56 + 6 = 62 from the centre, which the painter caps at 61 to stay
    // inside the image. It is painted in the accent colour.
    d.spoiler = Spoiler::BigWing;
    d.tyreWidth = 18, d.rearTyreWidth = 22, d.tyreHalf = 48;
    return d;
}

CarDesign prototype() {
    CarDesign d;
    d.file = garageCarFile(11);
    d.body = Color::hex(0xf4f6fb);
    d.accent = Color::hex(0xe53935);
    d.trim = Color::hex(0x1d1e25);
    d.rim = Color::hex(0xf2c14e);
    d.stripes = Stripes::Sides;
    // Both ends bulge to 56 around the wheels while the middle pinches to 48 at y = 16.
    d.outline = {{16, -126}, {36, -123}, {52, -112}, {56, -90}, {55, -62}, {50, -46},
                 {48, 16},   {53, 36},   {56, 66},   {56, 100}, {54, 112}, {40, 116}};
    // The bubble is shaped by the same screen, roof and rear measures as an ordinary cabin, and
    // the fin starts just ahead of rearY.
    d.canopy = true;
    d.screenY = -44, d.roofFrontY = -26, d.roofBackY = 14, d.rearY = 38;
    d.screenHalf = 26, d.roofHalf = 24, d.rearHalf = 20;
    d.roofFin = true;
    d.mirrors = false;
    d.lights = Lights::Slim;
    d.spoiler = Spoiler::BigWing;
    d.frontAxle = -76, d.rearAxle = 76;
    d.tyreWidth = 18, d.rearTyreWidth = 22, d.tyreHalf = 47;
    return d;
}

// The opponent: a dark, mean coupe with hot orange stripes and a wing, unlike any car the
// player can buy, so it is always clear which car is the rival.
CarDesign rival() {
    CarDesign d;
    d.file = std::string(content::kOpponentImage) + ".png";
    d.body = Color::hex(0x343746);
    d.accent = Color::hex(0xff7a1a);
    d.stripes = Stripes::Twin;
    d.stripeWidth = 8;
    // The tail ends at 112, four pixels short of the garage cars' 116, and the wing and tail
    // lights move with it.
    d.outline = {{22, -126}, {40, -122}, {52, -110}, {56, -84}, {54, -30},
                 {55, 40},   {57, 80},   {55, 104},  {48, 110}, {32, 112}};
    d.screenY = -28, d.roofFrontY = -4, d.roofBackY = 34, d.rearY = 60;
    d.screenHalf = 42, d.roofHalf = 35, d.rearHalf = 38;
    d.lights = Lights::Slim;
    d.sideIntakes = true;
    d.spoiler = Spoiler::Wing;
    d.tyreHalf = 48, d.tyreWidth = 17, d.rearTyreWidth = 20;
    return d;
}

// A clean white rally hatchback with blue stripes: the player's car outline without a
// place in the garage.
CarDesign rallyHatch() {
    CarDesign d;
    d.file = "car1b.png";
    d.body = Color::hex(0xf3f4f7);
    d.accent = Color::hex(0x2f8cf0);
    d.stripes = Stripes::Twin;
    d.stripeWidth = 7;
    d.outline = {{32, -124}, {46, -120}, {51, -106}, {52, -78}, {52, 60},
                 {52, 96},   {50, 108},  {44, 114},  {32, 116}};
    d.screenY = -50, d.roofFrontY = -26, d.roofBackY = 74, d.rearY = 90;
    d.screenHalf = 44, d.roofHalf = 40, d.rearHalf = 40;
    d.frontAxle = -80, d.rearAxle = 78, d.tyreHalf = 46;
    d.spoiler = Spoiler::Lip;
    d.lights = Lights::Square;
    return d;
}

}  // namespace

std::vector<CarDesign> carDesigns() {
    // Garage cars come first, in table order from 1 to 11, then the rival and the rally car. A new
    // design has to be added to this list to be returned.
    return {hatchback(),   hotHatch(),  saloon(),   sportSaloon(), coupe(), muscle(),    roadster(),
            grandTourer(), sportsCar(), supercar(), prototype(),   rival(), rallyHatch()};
}

}  // namespace skidline::artgen
