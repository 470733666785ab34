#pragma once
// The game's palette: every painter takes its colours from here so the whole set stays one
// family. Bright, slightly warm cartoon colours; outlines are a deep blue-black, never pure
// black, so they sit softly on every ground.

#include "color.h"

namespace skidline::artgen::palette {

inline constexpr Color kOutline = Color::hex(0x1b1a2e);
inline constexpr Color kShadow = Color::hex(0x0b0a1a, 0.38);
inline constexpr Color kWhite = Color::hex(0xffffff);
inline constexpr Color kCream = Color::hex(0xfff6e0);

// Road and track furniture.
inline constexpr Color kAsphalt = Color::hex(0x5b5e68);
inline constexpr Color kKerbRed = Color::hex(0xe8383d);
inline constexpr Color kKerbWhite = Color::hex(0xf4f1ea);
inline constexpr Color kTyre = Color::hex(0x2a2a31);
inline constexpr Color kRim = Color::hex(0xb9c0cc);
inline constexpr Color kConcrete = Color::hex(0xc9c6bd);

// Nature.
inline constexpr Color kLeaf = Color::hex(0x3fae49);
inline constexpr Color kLeafDark = Color::hex(0x23803a);
inline constexpr Color kLeafLight = Color::hex(0x8fdc5a);
inline constexpr Color kTrunk = Color::hex(0x7a4b2a);
inline constexpr Color kRock = Color::hex(0x9a96a0);
inline constexpr Color kWater = Color::hex(0x3fa9e0);
inline constexpr Color kHay = Color::hex(0xe9c25a);

// Grounds.
inline constexpr Color kGrass = Color::hex(0x5cb848);
inline constexpr Color kMeadow = Color::hex(0x4ea648);
inline constexpr Color kSand = Color::hex(0xe8cf8e);
inline constexpr Color kDirt = Color::hex(0xa9784c);
inline constexpr Color kSnow = Color::hex(0xeef4fb);
inline constexpr Color kGravel = Color::hex(0xa8a49c);

// Interface.
inline constexpr Color kUiYellow = Color::hex(0xffc928);
inline constexpr Color kUiOrange = Color::hex(0xff8a1f);
inline constexpr Color kUiRed = Color::hex(0xf0473c);
inline constexpr Color kUiGreen = Color::hex(0x4fcf4a);
inline constexpr Color kUiBlue = Color::hex(0x2f8cf0);
inline constexpr Color kUiPurple = Color::hex(0x8a4fe0);
inline constexpr Color kUiTeal = Color::hex(0x22c1b8);
inline constexpr Color kUiNight = Color::hex(0x17203f);
inline constexpr Color kGlass = Color::hex(0x2c3f66);
inline constexpr Color kGlassLight = Color::hex(0x8fd0f2);

}  // namespace skidline::artgen::palette
