#pragma once
// The names the screens are registered and entered by. The scenes are registered by their own
// modules; app and the screens change to them by these names only.

namespace skidline::app::scenes {

inline constexpr const char* kTitle = "menu";
inline constexpr const char* kMainMenu = "menu2";
inline constexpr const char* kGarage = "garage";
inline constexpr const char* kTracks = "tracks";
inline constexpr const char* kRace = "play";

}  // namespace skidline::app::scenes
