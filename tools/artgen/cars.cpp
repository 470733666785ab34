/*
 * Adds one image per car design to the set and paints it there.
 */
#include "cars.h"

#include "car_design.h"
#include "car_painter.h"

namespace skidline::artgen {

void paintCars(ArtSet& art) {
    for (const CarDesign& design : carDesigns())
        paintCar(art.add("Images/" + design.file, kCarWidth, kCarHeight), design);
}

}  // namespace skidline::artgen
