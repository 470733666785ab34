#pragma once
// The race car's engine: a steady hum that the game loops endlessly on one channel and makes
// louder while the accelerator is held (channel volume 0.1 to 0.8).

#include "sound.h"

namespace skidline::soundgen {

// Every part of the hum repeats a whole number of times within the sound, so the last
// sample leads straight back into the first and the loop has no seam.
constexpr int kEngineFiringPeriod = 441;  // samples: 100 Hz firing
constexpr int kEngineLoopFrames = 88200;  // two seconds, 200 firing periods

Sound makeEngineHum();

}  // namespace skidline::soundgen
