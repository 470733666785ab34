#pragma once
// The one conversion between content units and the physics engine's metres, and the step.
// Private to the physics binding: callers only ever see content units.

namespace skidline::engine::physics {

// Box2D carries a body at most 2 m per step, so 30 units a metre lets a body move 60 units a
// frame, above the 40 the fastest car needs; and a car (64 x 128 units) comes out about
// 2 m x 4 m, the size range Box2D is tuned for.
inline constexpr float kUnitsPerMetre = 30;

// One fixed step per frame keeps runs reproducible.
inline constexpr float kStepSeconds = 1.0f / 60;

inline float toMetres(float units) {
    return units / kUnitsPerMetre;
}
inline float toUnits(float metres) {
    return metres * kUnitsPerMetre;
}

}  // namespace skidline::engine::physics
