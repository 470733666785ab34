/*
 * Paints one car from its design in layers, back to front: shadow, tyres, shell, stripes, cabin,
 * lights, contour, mirrors and spoiler. Shapes are mostly closures that rebuild their path on
 * whatever context they are given, so one shape can be filled, shaded, clipped and outlined in
 * turn. Paths are laid out from the car's centre through centred(), while gradients and lighting
 * boxes are in canvas pixels and add kCx and kCy themselves. The ends and widest point of the
 * design's outline, measured once at the start, place the lights, stripes and spoiler.
 */
#include "car_painter.h"

#include <algorithm>
#include <cmath>

#include "palette.h"
#include "shading.h"

namespace skidline::artgen {

namespace {

constexpr double kCx = kCarWidth / 2.0, kCy = kCarHeight / 2.0;

// Runs `draw` with the origin at the car's centre; paths outlive the saved transform.
template <typename F>
void centred(cairo_t* cr, F&& draw) {
    // Cairo fixes path points in place as they are added and does not save the path with its
    // state. Colour, line width and clip would be undone by the restore, so callers set those
    // after this returns.
    cairo_save(cr);
    cairo_translate(cr, kCx, kCy);
    draw();
    cairo_restore(cr);
}

// Holds the canvas and design for one paint() call. The path builders return closures that capture
// this painter, so they must not outlive it.
class CarPainter {
  public:
    CarPainter(Canvas& canvas, const CarDesign& d) : canvas_(canvas), d_(d), cr_(canvas.cr()) {
        // The outline must have at least one point, as front() and back() are undefined on an
        // empty vector.
        nose_ = d.outline.front().y;
        tail_ = d.outline.back().y;
        for (const Vec& p : d.outline) half_ = std::max(half_, p.x);
    }

    void paint() {
        shadow();
        tyres();
        body();
        livery();
        if (d_.sideIntakes) sideIntakes();
        if (d_.bonnetScoop) bonnetScoop();
        if (d_.canopy)
            canopy();
        else if (d_.openTop)
            openCockpit();
        else
            glasshouse();
        lights();
        // The contour is drawn after the stripes, intakes and lights because those are clipped to
        // the body and end under this line. Mirrors and spoiler can reach past the body, so they
        // follow it unclipped.
        outline(cr_, bodyPath(), 3);
        if (d_.mirrors) mirrors();
        spoiler();
    }

  private:
    // Half the body's width at height y, read off the outline.
    double halfAt(double y) const {
        // Beyond the nose and the tail the end widths hold. Between them it interpolates in
        // straight lines, so it is close to the smoothed body but not exact.
        const auto& o = d_.outline;
        if (y <= o.front().y) return o.front().x;
        for (size_t i = 1; i < o.size(); ++i)
            if (y <= o[i].y) {
                // With the first hatchback, y = -111 lies halfway between (46, -118) and (51,
                // -104), so t = 0.5 and the result is 48.5. Two points at the same y cannot divide
                // by zero, since the earlier one has already returned.
                double t = (y - o[i - 1].y) / (o[i].y - o[i - 1].y);
                return o[i - 1].x + (o[i].x - o[i - 1].x) * t;
            }
        return o.back().x;
    }

    PathFn bodyPath() const {
        return [this](cairo_t* cr) {
            centred(cr, [&] {
                std::vector<Vec> loop = d_.outline;
                // Walking back from tail to nose on the left keeps the loop going round the car;
                // in nose-to-tail order it would cross itself. Nine points become eighteen.
                for (auto it = d_.outline.rbegin(); it != d_.outline.rend(); ++it)
                    loop.push_back({-it->x, it->y});
                smoothClosed(cr, loop, 0.9);
            });
        };
    }

    PathFn tyresPath() const {
        return [this](cairo_t* cr) {
            centred(cr, [&] {
                for (int side : {-1, 1}) {
                    roundedRect(cr, side * d_.tyreHalf - d_.tyreWidth / 2,
                                d_.frontAxle - d_.tyreLength / 2, d_.tyreWidth, d_.tyreLength, 5);
                    roundedRect(cr, side * d_.tyreHalf - d_.rearTyreWidth / 2,
                                d_.rearAxle - d_.tyreLength / 2, d_.rearTyreWidth, d_.tyreLength,
                                5);
                }
            });
        };
    }

    void shadow() {
        // One path function for body and tyres gives a single shadow, not two that would darken
        // where they overlap.
        castShadow(
            canvas_,
            [this](cairo_t* cr) {
                bodyPath()(cr);
                tyresPath()(cr);
            },
            3.5, 5, 4, palette::kShadow.withAlpha(0.45));
    }

    void tyres() {
        PathFn path = tyresPath();
        cairo_new_path(cr_);
        path(cr_);
        setSource(cr_, palette::kTyre);
        cairo_fill(cr_);
        // Tread: a few light bars across each tyre, so the wheels read as wheels.
        cairo_save(cr_);
        cairo_new_path(cr_);
        path(cr_);
        cairo_clip(cr_);
        centred(cr_, [&] {
            for (double axle : {d_.frontAxle, d_.rearAxle})
                for (double k = -2; k <= 2; k += 1) {
                    // A 38-pixel tyre gets bars 6.9 pixels apart, the outer ones 13.8 from the
                    // axle and so inside its 19-pixel half-length. They are drawn across the full
                    // image and the clip keeps the parts on the tyres.
                    double y = axle + k * d_.tyreLength / 5.5;
                    cairo_move_to(cr_, -kCx, y);
                    cairo_line_to(cr_, kCx, y);
                }
        });
        setSource(cr_, palette::kWhite.withAlpha(0.16));
        cairo_set_line_width(cr_, 2.5);
        cairo_stroke(cr_);
        cairo_restore(cr_);
        // Drawn after the restore, because the tyre clip would cut away the outer half of the
        // line.
        outline(cr_, path, 2);
    }

    void body() {
        PathFn path = bodyPath();
        // Across the car: a rounded shell, brightest left of the spine where the light falls.
        cairo_pattern_t* across = cairo_pattern_create_linear(kCx - half_, 0, kCx + half_, 0);
        // The gradient spans the widest part of the shell, so its dark ends land on the flanks:
        // with half_ at 52 it runs from x = 12 to 116, and the brightest stop falls at 47, left of
        // the centre at 64.
        addStop(across, 0.0, d_.body.darker(0.38));
        addStop(across, 0.1, d_.body.darker(0.08));
        addStop(across, 0.34, d_.body.lighter(0.3));
        addStop(across, 0.55, d_.body.lighter(0.05));
        addStop(across, 0.88, d_.body.darker(0.14));
        addStop(across, 1.0, d_.body.darker(0.42));
        cairo_new_path(cr_);
        path(cr_);
        cairo_set_source(cr_, across);
        cairo_fill(cr_);
        cairo_pattern_destroy(across);
        // Along it: the nose catches the light, the tail falls into shade.
        cairo_pattern_t* along = cairo_pattern_create_linear(0, kCy + nose_, 0, kCy + tail_);
        addStop(along, 0, palette::kWhite.withAlpha(0.18));
        addStop(along, 0.35, palette::kWhite.withAlpha(0));
        // Zero alpha from 0.35 to 0.75 leaves the middle of the car untouched while the colour
        // changes from white to dark.
        addStop(along, 0.75, palette::kOutline.withAlpha(0));
        addStop(along, 1, palette::kOutline.withAlpha(0.2));
        cairo_new_path(cr_);
        path(cr_);
        cairo_set_source(cr_, along);
        cairo_fill(cr_);
        cairo_pattern_destroy(along);
        innerShade(canvas_, path, 6, 2, palette::kOutline.withAlpha(0.3));
        sheen(canvas_, path, kCx - half_ * 0.35, kCy + nose_ + 46, 9, 30, -0.1, 0.45);
    }

    void clipToBody() {
        // Callers must save the state first and restore it after; a clip left in force would cut
        // off the mirrors and wing painted later.
        cairo_new_path(cr_);
        bodyPath()(cr_);
        cairo_clip(cr_);
    }

    void livery() {
        // This can run twice for one car: over the whole body, then from glasshouse() inside a
        // roof clip, which the body clip below intersects.
        if (d_.stripes == CarDesign::Stripes::None) return;
        cairo_save(cr_);
        clipToBody();
        centred(cr_, [&] {
            double w = d_.stripeWidth;
            switch (d_.stripes) {
                case CarDesign::Stripes::Twin:
                    // The gap between the stripes equals one stripe: width 9 gives -13.5 to -4.5
                    // and 4.5 to 13.5. Their length overshoots the car and the clip trims it.
                    cairo_rectangle(cr_, -w * 1.5, -kCy, w, kCarHeight);
                    cairo_rectangle(cr_, w * 0.5, -kCy, w, kCarHeight);
                    break;
                case CarDesign::Stripes::Centre:
                    cairo_rectangle(cr_, -w / 2, -kCy, w, kCarHeight);
                    break;
                case CarDesign::Stripes::Sides:
                    // A sweep from the front wings back along both flanks.
                    for (int side : {-1, 1}) {
                        // The inner edge curves while the outer edge lies 4 pixels beyond the
                        // widest point, where the clip cuts it to the body. With half_ at 56 the
                        // curve starts at x = 54 and ends at 48.
                        cairo_move_to(cr_, side * (half_ - 2), nose_ + 18);
                        cairo_curve_to(cr_, side * (half_ - 20), nose_ + 40, side * (half_ - 22),
                                       tail_ - 70, side * (half_ - 8), tail_ - 20);
                        cairo_line_to(cr_, side * (half_ + 4), tail_ - 20);
                        cairo_line_to(cr_, side * (half_ + 4), nose_ + 18);
                        cairo_close_path(cr_);
                    }
                    break;
                case CarDesign::Stripes::None:
                    break;
            }
        });
        setSource(cr_, d_.accent);
        cairo_fill(cr_);
        cairo_restore(cr_);
    }

    void sideIntakes() {
        cairo_save(cr_);
        clipToBody();
        centred(cr_, [&] {
            for (int side : {-1, 1}) {
                // This is 24 pixels ahead of the rear tyre's front edge: an axle at 74 and length
                // 38 give 74 - 19 - 24 = 31.
                double y = d_.rearAxle - d_.tyreLength / 2 - 24;
                double x = side * halfAt(y);
                cairo_move_to(cr_, x, y - 18);
                cairo_line_to(cr_, x - side * 10, y - 8);
                cairo_line_to(cr_, x - side * 10, y + 10);
                cairo_line_to(cr_, x, y + 16);
                cairo_close_path(cr_);
            }
        });
        setSource(cr_, d_.trim);
        cairo_fill_preserve(cr_);
        setSource(cr_, palette::kOutline);
        cairo_set_line_width(cr_, 1.5);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    void bonnetScoop() {
        PathFn path = [this](cairo_t* cr) {
            centred(cr, [&] { roundedRect(cr, -13, d_.screenY - 46, 26, 30, 6); });
        };
        fillLit(cr_, path, {kCx - 13, kCy + d_.screenY - 46, 26, 30}, d_.body, 0.3, 0.2);
        centred(cr_, [&] { roundedRect(cr_, -9, d_.screenY - 44, 18, 7, 3); });
        setSource(cr_, d_.trim);
        cairo_fill(cr_);
        outline(cr_, path, 2);
    }

    void glass(const PathFn& path, const Box& box) {
        // The gradient runs corner to corner, so the glass is light at the top left and darkens
        // toward the bottom right.
        cairo_pattern_t* p =
            cairo_pattern_create_linear(box.x, box.y, box.x + box.w, box.y + box.h);
        addStop(p, 0, palette::kGlassLight);
        addStop(p, 0.45, palette::kGlass.lighter(0.15));
        addStop(p, 1, palette::kGlass.darker(0.35));
        cairo_new_path(cr_);
        path(cr_);
        cairo_set_source(cr_, p);
        cairo_fill(cr_);
        cairo_pattern_destroy(p);
    }

    void glasshouse() {
        PathFn house = [this](cairo_t* cr) {
            centred(cr, [&] {
                smoothClosed(cr,
                             {{-d_.screenHalf, d_.screenY},
                              {0, d_.screenY - 6},
                              {d_.screenHalf, d_.screenY},
                              {d_.roofHalf + 1, d_.roofFrontY},
                              {d_.roofHalf + 1, d_.roofBackY},
                              {d_.rearHalf, d_.rearY},
                              {0, d_.rearY + 3},
                              {-d_.rearHalf, d_.rearY},
                              {-d_.roofHalf - 1, d_.roofBackY},
                              {-d_.roofHalf - 1, d_.roofFrontY}},
                             0.55);
            });
        };
        Box box{kCx - d_.screenHalf, kCy + d_.screenY, 2 * d_.screenHalf, d_.rearY - d_.screenY};
        glass(house, box);
        // A glint across the windscreen from the top-left.
        cairo_save(cr_);
        cairo_new_path(cr_);
        house(cr_);
        cairo_clip(cr_);
        centred(cr_, [&] {
            cairo_move_to(cr_, -d_.screenHalf * 0.7, d_.roofFrontY);
            cairo_line_to(cr_, -d_.screenHalf * 0.15, d_.screenY - 4);
            cairo_line_to(cr_, d_.screenHalf * 0.12, d_.screenY - 4);
            cairo_line_to(cr_, -d_.screenHalf * 0.42, d_.roofFrontY);
            cairo_close_path(cr_);
        });
        setSource(cr_, palette::kWhite.withAlpha(0.4));
        cairo_fill(cr_);
        cairo_restore(cr_);
        outline(cr_, house, 2.5);

        // The roof panel, leaving the side windows as narrow strips of glass.
        double inset = 3;
        PathFn roof = [this, inset](cairo_t* cr) {
            centred(cr, [&] {
                // The inset shows glass beside the panel: with roofHalf 40 the panel stops at 37
                // and the glass runs to about 41. The height subtracts the same 2 pixels added to
                // y, so the panel ends at roofBackY.
                roundedRect(cr, -d_.roofHalf + inset, d_.roofFrontY + 2, 2 * (d_.roofHalf - inset),
                            d_.roofBackY - d_.roofFrontY - 2, 8);
            });
        };
        Color roofColor = d_.twoToneRoof ? d_.accent : d_.body.lighter(0.06);
        Box roofBox{kCx - d_.roofHalf, kCy + d_.roofFrontY, 2 * d_.roofHalf,
                    d_.roofBackY - d_.roofFrontY};
        fillLit(cr_, roof, roofBox, roofColor, 0.35, 0.22);
        // The roof panel has just covered the stripes, so they are painted again inside it,
        // leaving the windows clear. Side stripes belong to the flanks, and on a two-tone roof the
        // stripes would match its colour and vanish.
        if (!d_.twoToneRoof && d_.stripes != CarDesign::Stripes::None &&
            d_.stripes != CarDesign::Stripes::Sides) {
            cairo_save(cr_);
            cairo_new_path(cr_);
            roof(cr_);
            cairo_clip(cr_);
            livery();
            cairo_restore(cr_);
        }
        sheen(canvas_, roof, kCx - d_.roofHalf * 0.4, kCy + (d_.roofFrontY + d_.roofBackY) / 2, 6,
              (d_.roofBackY - d_.roofFrontY) * 0.3, 0, 0.35);
        outline(cr_, roof, 2);
        if (d_.roofFin) fin();
    }

    void fin() {
        centred(cr_, [&] {
            // Behind a canopy the fin starts at the foot of the bubble, behind a roof at its back
            // edge; the few pixels of overlap leave no gap.
            cairo_move_to(cr_, 0, d_.canopy ? d_.rearY - 2 : d_.roofBackY - 4);
            cairo_line_to(cr_, 0, tail_ - 18);
        });
        setSource(cr_, palette::kOutline);
        cairo_set_line_width(cr_, 4);
        cairo_stroke(cr_);
    }

    void openCockpit() {
        // Windscreen: a curved band of glass.
        PathFn screen = [this](cairo_t* cr) {
            centred(cr, [&] {
                smoothClosed(cr,
                             {{-d_.screenHalf, d_.screenY + 6},
                              {0, d_.screenY - 4},
                              {d_.screenHalf, d_.screenY + 6},
                              {d_.screenHalf - 2, d_.screenY + 14},
                              {0, d_.screenY + 6},
                              {-d_.screenHalf + 2, d_.screenY + 14}},
                             0.6);
            });
        };
        PathFn tub = [this](cairo_t* cr) {
            centred(cr, [&] {
                roundedRect(cr, -d_.roofHalf, d_.screenY + 12, 2 * d_.roofHalf,
                            d_.roofBackY - d_.screenY - 12, 14);
            });
        };
        // The tub goes first, then the seats, and the windscreen last, because the lower corners
        // of the glass hang 2 pixels over the tub's front edge.
        cairo_new_path(cr_);
        tub(cr_);
        setSource(cr_, d_.trim);
        cairo_fill(cr_);
        innerShade(canvas_, tub, 5, 2, palette::kOutline.withAlpha(0.6));
        outline(cr_, tub, 2.5);
        // Two seats with headrests, in the accent colour.
        for (int side : {-1, 1}) {
            double x = side * d_.roofHalf * 0.48;
            PathFn seat = [x, this](cairo_t* cr) {
                centred(cr, [&] {
                    roundedRect(cr, x - 12, d_.screenY + 24, 24, d_.roofBackY - d_.screenY - 32, 7);
                });
            };
            fillLit(cr_, seat, {kCx + x - 12, kCy + d_.screenY + 24, 24, 40}, d_.accent, 0.3, 0.3);
            outline(cr_, seat, 1.5);
            PathFn rest = [x, this](cairo_t* cr) {
                centred(cr, [&] { ellipse(cr, x, d_.roofBackY - 2, 9, 6); });
            };
            fillLit(cr_, rest, {kCx + x - 9, kCy + d_.roofBackY - 8, 18, 12}, d_.accent.darker(0.2),
                    0.3, 0.2);
            outline(cr_, rest, 1.5);
        }
        glass(screen, {kCx - d_.screenHalf, kCy + d_.screenY - 4, 2 * d_.screenHalf, 18});
        outline(cr_, screen, 2);
    }

    void canopy() {
        PathFn bubble = [this](cairo_t* cr) {
            centred(cr, [&] {
                // The cabin measures are read differently here: the tip is 4 pixels ahead of
                // screenY, screenHalf is cut to 80 percent, and rearHalf sets the width at
                // roofBackY, not at rearY, where the bubble closes on the centre line.
                smoothClosed(cr,
                             {{0, d_.screenY - 4},
                              {d_.screenHalf * 0.8, d_.screenY + 14},
                              {d_.roofHalf, d_.roofFrontY + 10},
                              {d_.rearHalf, d_.roofBackY},
                              {0, d_.rearY},
                              {-d_.rearHalf, d_.roofBackY},
                              {-d_.roofHalf, d_.roofFrontY + 10},
                              {-d_.screenHalf * 0.8, d_.screenY + 14}},
                             0.9);
            });
        };
        glass(bubble,
              {kCx - d_.roofHalf, kCy + d_.screenY, 2 * d_.roofHalf, d_.rearY - d_.screenY});
        sheen(canvas_, bubble, kCx - d_.roofHalf * 0.35, kCy + d_.screenY + 26, 5, 16, 0.2, 0.7);
        outline(cr_, bubble, 2.5);
        if (d_.roofFin) fin();
    }

    void lights() {
        cairo_save(cr_);
        clipToBody();
        centred(cr_, [&] {
            // Lamps are placed from the body's width 10 pixels behind the nose. At a half-width of
            // 48 they centre on x = 35, and the clip trims whatever crosses the edge.
            double frontHalf = halfAt(nose_ + 10);
            for (int side : {-1, 1}) {
                double x = side * (frontHalf - 13);
                double y = nose_ + 10;
                switch (d_.lights) {
                    case CarDesign::Lights::Round:
                        ellipse(cr_, x, y, 8, 7);
                        break;
                    case CarDesign::Lights::Square:
                        roundedRect(cr_, x - 10, y - 5, 20, 10, 3);
                        break;
                    case CarDesign::Lights::Slim:
                        cairo_move_to(cr_, x - side * 12, y - 2);
                        cairo_line_to(cr_, x + side * 10, y + 2);
                        cairo_line_to(cr_, x + side * 9, y + 9);
                        cairo_line_to(cr_, x - side * 11, y + 4);
                        cairo_close_path(cr_);
                        break;
                }
            }
        });
        setSource(cr_, Color::hex(0xfff7c2));
        cairo_fill_preserve(cr_);
        setSource(cr_, palette::kOutline);
        cairo_set_line_width(cr_, 1.8);
        cairo_stroke(cr_);
        // Grille between the lights.
        centred(cr_, [&] { roundedRect(cr_, -half_ * 0.38, nose_ + 3, half_ * 0.76, 6, 3); });
        setSource(cr_, d_.trim);
        cairo_fill(cr_);
        // Tail lights at the back corners.
        centred(cr_, [&] {
            double rearHalf = halfAt(tail_ - 7);
            for (int side : {-1, 1}) {
                double x = side * (rearHalf - 13);
                roundedRect(cr_, x - 11, tail_ - 10, 22, 9, 3);
            }
        });
        setSource(cr_, Color::hex(0xff3b3b));
        cairo_fill_preserve(cr_);
        setSource(cr_, palette::kOutline);
        cairo_set_line_width(cr_, 1.8);
        cairo_stroke(cr_);
        cairo_restore(cr_);
    }

    void mirrors() {
        PathFn path = [this](cairo_t* cr) {
            centred(cr, [&] {
                double y = d_.screenY + 6;
                // Centred 3 pixels outside the body and reaching 5 each way, a mirror starts 2
                // inside the edge, so it looks attached, and ends 8 outside.
                double x = halfAt(y) + 3;
                for (int side : {-1, 1}) ellipse(cr, side * x, y, 5, 4);
            });
        };
        fillLit(cr_, path, {kCx - half_ - 8, kCy + d_.screenY, 2 * half_ + 16, 12}, d_.body, 0.3,
                0.25);
        outline(cr_, path, 2);
    }

    void spoiler() {
        using S = CarDesign::Spoiler;
        if (d_.spoiler == S::None) return;
        if (d_.spoiler == S::Lip || d_.spoiler == S::Ducktail) {
            double depth = d_.spoiler == S::Lip ? 7 : 12;
            double half = halfAt(tail_ - depth) - 6;
            PathFn lip = [this, depth, half](cairo_t* cr) {
                centred(cr, [&] {
                    cairo_move_to(cr, -half, tail_ - depth);
                    cairo_curve_to(cr, -half / 2, tail_ - depth - 4, half / 2, tail_ - depth - 4,
                                   half, tail_ - depth);
                    cairo_line_to(cr, half - 2, tail_ - 2);
                    cairo_curve_to(cr, half / 2, tail_ + 1, -half / 2, tail_ + 1, -half + 2,
                                   tail_ - 2);
                    cairo_close_path(cr);
                });
            };
            Color c = d_.spoiler == S::Lip ? d_.trim : d_.body.lighter(0.1);
            fillLit(cr_, lip, {kCx - half, kCy + tail_ - depth, 2 * half, depth}, c, 0.3, 0.2);
            outline(cr_, lip, 2);
            return;
        }
        bool big = d_.spoiler == S::BigWing;
        // The cap of 61 keeps the wing inside the image, whose half-width is 64: a body with half_
        // at 56 and a big wing asks for 62 and gets 61.
        double span = std::min(kCx - 3, half_ + (big ? 6 : 2));
        double chord = big ? 16 : 11;
        // For a tail at 116 a big wing fills y from 96 to 112 and a small one from 99 to 110.
        double y = tail_ - chord - (big ? 4 : 6);
        PathFn wing = [=](cairo_t* cr) {
            centred(cr, [&] { roundedRect(cr, -span, y, 2 * span, chord, 4); });
        };
        // Cast before the wing is filled, so the shadow falls on the bodywork below and the wing
        // seems to stand above it.
        castShadow(canvas_, wing, 3, 5, 3, palette::kShadow.withAlpha(0.5));
        Color c = big ? d_.accent : d_.trim.lighter(0.15);
        fillLit(cr_, wing, {kCx - span, kCy + y, 2 * span, chord}, c, 0.35, 0.3);
        outline(cr_, wing, 2.5);
        // End plates.
        PathFn plates = [=](cairo_t* cr) {
            centred(cr, [&] {
                for (int side : {-1, 1})
                    roundedRect(cr, side * span - 3.5, y - 4, 7, chord + 8, 2.5);
            });
        };
        cairo_new_path(cr_);
        plates(cr_);
        setSource(cr_, d_.trim);
        cairo_fill(cr_);
        outline(cr_, plates, 2);
    }

    Canvas& canvas_;
    const CarDesign& d_;
    cairo_t* cr_;
    double nose_ = 0, tail_ = 0, half_ = 0;
};

}  // namespace

// The canvas should be a colour one of kCarWidth by kCarHeight, since positions are fixed to that
// size and not scaled to the canvas. The temporary painter lives until paint() returns.
void paintCar(Canvas& canvas, const CarDesign& design) {
    CarPainter(canvas, design).paint();
}

}  // namespace skidline::artgen
