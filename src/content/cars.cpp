/*
 * Bounds-checked lookup by 1-based car number: 11 reads kCars[10], 12 falls back to kCars[0].
 */
#include "content/cars.h"

namespace skidline::content {

const Car& car(int number) {
    return number >= 1 && number <= kCarCount ? kCars[static_cast<size_t>(number - 1)] : kCars[0];
}

}  // namespace skidline::content
