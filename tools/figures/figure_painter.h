#pragma once
// Paints one friend as a flat two-tone figure. Figure space is metres with y up and the origin
// on the contact point: the seat under the hips for seated figures, the floor between the feet
// for standing ones, the hips for the figure sitting on the floor. The caller sets the cairo
// matrix that maps figure space to image pixels.
#include <cairo.h>

#include "tools/figures/figure_look.h"

namespace yt::figures {

// Heads are drawn this much larger than the body's own proportions.
constexpr double kHeadScale = 1.15;

void paint_figure(cairo_t* cr, const Look& look, const Pose& pose);

// Height of the top of the hair above the contact point, metres.
double figure_top(const Look& look, const Pose& pose);
// Where the held object (controller, cup, card) sits, in figure space.
Point held_point(const Look& look, const Pose& pose);
// Centre of the face and its half height, for framing the face in the group photo.
Point face_centre(const Look& look, const Pose& pose);

}  // namespace yt::figures
