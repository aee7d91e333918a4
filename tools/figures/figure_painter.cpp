/*
 * Paints one posed person with cairo, working in metres with y pointing up, on a context the
 * caller has already moved, scaled and flipped to match. A look and a pose are first turned into a
 * Frame of landmarks (hips, head, shoulders, elbows, hands, held object), and the part painters
 * hang their outlines on those points. The outlines go through Brush, which adds the shaded rim
 * and the dark edge. Nothing is depth sorted: the order of the calls in paint_figure alone decides
 * what covers what. The measuring functions at the end build the same Frame, so an image sized or
 * placed from them agrees with what is painted.
 */
#include "tools/figures/figure_painter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace yt::figures {

namespace {

using PathFn = std::function<void(cairo_t*)>;

// A closed curve through the points (Catmull-Rom turned into cubic Béziers): organic outlines
// from a handful of control points.
void smooth_closed(cairo_t* cr, const std::vector<Point>& p) {
  // With fewer than three points nothing is added to the path. The curve passes through each
  // point, but between points it may swell beyond the straight edge, so an outline can be slightly
  // larger than its control points suggest.
  const size_t n = p.size();
  if (n < 3) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with five
    // points and i = 0 the neighbour is point 4. At the other end, i = 4 takes points 0 and 1 as
    // the next two.
    const Point& p0 = p[(i + n - 1) % n];
    const Point& p1 = p[i];
    const Point& p2 = p[(i + 1) % n];
    const Point& p3 = p[(i + 2) % n];
    // Each handle is a sixth of the line between a point's two neighbours, so the segments on
    // either side of a point share one tangent and meet without a corner. For the square (0,0),
    // (6,0), (6,6), (0,6), the side from (6,0) to (6,6) gets handles (7,1) and (7,5) and bulges to
    // x = 6.75 halfway.
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

// The straight-edged counterpart of smooth_closed, for collars, lapels and the like. Like the
// other path helpers it only adds to the current path, leaving colour and filling to the caller.
void polygon(cairo_t* cr, const std::vector<Point>& p) {
  if (p.empty()) return;
  cairo_move_to(cr, p[0].x, p[0].y);
  for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
  cairo_close_path(cr);
}

// A tapered capsule from a (radius ra) to b (radius rb).
void limb(cairo_t* cr, Point a, Point b, double ra, double rb) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // The lower bound keeps coincident ends from dividing by zero: the direction becomes (0,0) and
  // the capsule shrinks to a point instead of spreading NaN into the path.
  const double len = std::max(1e-6, std::hypot(dx, dy));
  const double ux = dx / len, uy = dy / len;
  // The direction from a to b turned a quarter circle; the two sides of the limb lie at plus and
  // minus this normal.
  const double nx = -uy, ny = ux;
  // The points run along one side, round the end at b, back along the other side and round the end
  // at a. The ends stick out by their radius: a shin 0.38 long with radii 0.066 and 0.046 is 0.056
  // in half width at the middle and reaches 0.046 past the ankle.
  smooth_closed(cr, {{a.x + nx * ra, a.y + ny * ra},
                     {(a.x + b.x) / 2 + nx * (ra + rb) / 2, (a.y + b.y) / 2 + ny * (ra + rb) / 2},
                     {b.x + nx * rb, b.y + ny * rb},
                     {b.x + ux * rb, b.y + uy * rb},
                     {b.x - nx * rb, b.y - ny * rb},
                     {(a.x + b.x) / 2 - nx * (ra + rb) / 2, (a.y + b.y) / 2 - ny * (ra + rb) / 2},
                     {a.x - nx * ra, a.y - ny * ra},
                     {a.x - ux * ra, a.y - uy * ra}});
}

// One smooth tube bent at b: an arm through shoulder, elbow and wrist, a leg through hip, knee
// and ankle, without a seam at the joint.
void bent_limb(cairo_t* cr, Point a, Point b, Point c, double ra, double rb, double rc) {
  // Has the same lower bound on the length as limb, so two joints at one place give a zero
  // direction and not a division by zero.
  auto unit = [](double x, double y) {
    const double len = std::max(1e-6, std::hypot(x, y));
    return Point{x / len, y / len};
  };
  const Point d1 = unit(b.x - a.x, b.y - a.y), d2 = unit(c.x - b.x, c.y - b.y);
  const Point n1{-d1.y, d1.x}, n2{-d2.y, d2.x};
  // At the joint the outline is offset along the mean of both normals, which keeps the tube rb
  // wide on each side of the bend. For a segment going right and then one going up, the normals
  // (0,1) and (-1,0) give (-0.707, 0.707). If c folds straight back towards a, the normals cancel
  // and the tube pinches to nothing at b.
  const Point nb = unit(n1.x + n2.x, n1.y + n2.y);
  const Point m1{(a.x + b.x) / 2, (a.y + b.y) / 2}, m2{(b.x + c.x) / 2, (b.y + c.y) / 2};
  const double r1 = (ra + rb) / 2, r2 = (rb + rc) / 2;
  // Six points go out along one side and round the tip at c, and six come back and round the tip
  // at a. The tips stand out by 0.8 of the radius, a little flatter than those of limb.
  smooth_closed(cr, {{a.x + n1.x * ra, a.y + n1.y * ra}, {m1.x + n1.x * r1, m1.y + n1.y * r1},
                     {b.x + nb.x * rb, b.y + nb.y * rb}, {m2.x + n2.x * r2, m2.y + n2.y * r2},
                     {c.x + n2.x * rc, c.y + n2.y * rc}, {c.x + d2.x * rc * 0.8, c.y + d2.y * rc * 0.8},
                     {c.x - n2.x * rc, c.y - n2.y * rc}, {m2.x - n2.x * r2, m2.y - n2.y * r2},
                     {b.x - nb.x * rb, b.y - nb.y * rb}, {m1.x - n1.x * r1, m1.y - n1.y * r1},
                     {a.x - n1.x * ra, a.y - n1.y * ra}, {a.x - d1.x * ra * 0.8, a.y - d1.y * ra * 0.8}});
}

// Both radii must be nonzero, as cairo refuses a scale of zero. The scale is undone before
// anything is stroked: the path keeps its shape, while a later line width stays even all round
// instead of being stretched with the ellipse.
void ellipse(cairo_t* cr, Point c, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_scale(cr, rx, ry);
  // Starts a fresh subpath, so that no straight line is drawn from an earlier current point to the
  // start of the arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void set(cairo_t* cr, const Rgb& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The figure's painting scale: line widths and shade offsets follow the person's size.
struct Brush {
  // Borrowed from the caller of paint_figure; Brush neither keeps a reference to it nor destroys
  // it.
  cairo_t* cr;
  double u;  // person scale, 1 for a 1.72 m person

  // Base colour, then a darker rim on the side away from the light (upper left), then a thin
  // outline a shade darker still: the two-tone look that reads well when shrunk.
  void paint(const PathFn& path, const Rgb& base, double shade_offset = 0.02, bool outline = true) const {
    const Rgb dark = shade(base, 0.74);
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    // The clip keeps the shifted base colour inside the true outline. Clipping also uses up the
    // path, which is why the path function is run again below. It runs up to three times in one
    // call, so it must add the same shape each time and leave the context's state as it found it.
    cairo_clip(cr);
    set(cr, dark);
    cairo_paint(cr);
    // With y up this moves the copy left and up, leaving the dark colour showing along the lower
    // right. The default 0.02 for a person of scale 1 is a shift of 8 pixels each way at 400
    // pixels per metre.
    cairo_translate(cr, -shade_offset * u, shade_offset * u);
    cairo_new_path(cr);
    path(cr);
    set(cr, base);
    cairo_fill(cr);
    // Drops both the clip and the shift before the outline is stroked. With the clip still set,
    // the outer half of the line would be cut away; with the shift, the line would miss the edge.
    cairo_restore(cr);
    if (outline) {
      cairo_new_path(cr);
      path(cr);
      set(cr, shade(base, 0.5));
      cairo_set_line_width(cr, 0.0045 * u);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
  }
  // One plain fill without rim or outline, for details too small to carry shading. The colour's
  // alpha is passed on, so a translucent tint such as the cheeks blends with the skin below.
  void flat(const PathFn& path, const Rgb& c) const {
    cairo_new_path(cr);
    path(cr);
    set(cr, c);
    cairo_fill(cr);
  }
  // The points are already in scaled metres, but the width is given for a person of scale 1 and
  // multiplied by u here. Callers must therefore not scale the width themselves.
  void line(const std::vector<Point>& pts, const Rgb& c, double width) const {
    if (pts.size() < 2) return;
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // Three points mean a curve, any other count a chain of straight strokes. Both handles sit on
    // the middle point, so the curve goes three quarters of the way towards it without touching
    // it: the closed mouth, with ends at 0.002 and middle at -0.003, dips to -0.00175.
    if (pts.size() == 3) {
      const Point& mid = pts[1];
      const Point& end = pts.back();
      cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, end.x, end.y);
    } else {
      for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    set(cr, c);
    cairo_set_line_width(cr, width * u);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
};

// The skeleton of one picture: every landmark the parts are drawn from.
struct Frame {
  double u = 1;       // person scale
  double hu = 1;      // head scale: heads are drawn a little large so faces read when small
  // Limited to -1 .. 1, negative towards the viewer's left. The painters multiply it by small
  // distances, so parts that slide further seem nearer to the eye.
  double t = 0;       // turn
  // The reference for most heights; it is 0.06 u above the origin when sitting and 0.92 u when
  // standing.
  Point pelvis;       // centre of the hips
  Point head;         // centre of the face
  // The waist and hip widths are derived from this one, so all three narrow together when the
  // figure turns.
  double sw = 0.2;    // shoulder half width
  double ww = 0.16;   // waist half width
  double hw = 0.17;   // hip half width
  Point shoulder[2];  // [0] viewer's left, [1] viewer's right
  Point elbow[2];
  Point hand[2];
  // Centre of the controller, cup or card; it stays at (0, 0) for poses that hold nothing.
  Point held;
};

Point at(Point base, double dx, double dy) { return {base.x + dx, base.y + dy}; }

// The single place where a pose becomes positions. Painting and measuring both go through it, so
// moving a landmark here also changes figure_top and with it the size, contact point and scale
// worked out in the catalogue.
Frame make_frame(const Look& look, const Pose& pose) {
  Frame f;
  f.u = look.height / 1.72;
  f.hu = f.u * kHeadScale;
  // Keeps an out-of-range turn from pushing features off the head or shrinking the far eye too
  // far.
  f.t = std::clamp(pose.turn, -1.0, 1.0);
  const double u = f.u, t = f.t;
  switch (pose.body) {
    // Both sitting poses have their origin just under the hips, and their legs hang into negative
    // y.
    case Body::Seated:
    case Body::FloorSeated: f.pelvis = {0, 0.06 * u}; break;
    // Puts the origin on the floor: the standing shoes are drawn from about 0.002 u upwards.
    case Body::Standing: f.pelvis = {0, 0.92 * u}; break;
  }
  const Point P = f.pelvis;
  // A turned body shows narrower shoulders. With shoulders 0.2, scale 1 and turn 0.5 this gives
  // 0.188, and from it a waist of 0.132 for a feminine figure or 0.150 otherwise.
  f.sw = look.shoulders * u * (1 - 0.12 * std::abs(t));
  f.ww = f.sw * (look.feminine ? 0.7 : 0.8);
  f.hw = f.sw * (look.feminine ? 0.9 : 0.82);
  f.head = {t * 0.035 * u, P.y + 0.695 * u};
  for (int s = 0; s < 2; ++s) {
    const double side = s == 0 ? -1 : 1;
    // The joint lies 0.035 u inside the torso's edge, so the rounded top of the sleeve overlaps
    // the shirt and leaves no gap.
    f.shoulder[s] = {side * (f.sw - 0.035 * u) + t * 0.01 * u, P.y + 0.45 * u};
  }
  // Places both arms as mirror images from unscaled offsets to the hips. The turn moves the hands
  // twice as far as the elbows, since the hands are in front of the body.
  auto both = [&](double ex, double ey, double hx, double hy) {
    for (int s = 0; s < 2; ++s) {
      const double side = s == 0 ? -1 : 1;
      f.elbow[s] = {side * ex * u + t * 0.02 * u, P.y + ey * u};
      f.hand[s] = {side * hx * u + t * 0.04 * u, P.y + hy * u};
    }
  };
  // Elbows stand slightly outside the shoulders: 0.225 for shoulders of 0.2. The value is left
  // unscaled because both multiplies by u; code that sets an elbow directly has to do so itself.
  const double ex = look.shoulders + 0.025;
  switch (pose.hands) {
    case Hands::Lap: both(ex, 0.2, 0.1, 0.06); break;
    case Hands::Sides:
      // Arms hang only on a standing figure; for any sitting body this falls through to the same
      // position as hands in the lap.
      if (pose.body == Body::Standing) both(ex + 0.015, 0.17, ex + 0.005, -0.09);
      else both(ex, 0.2, 0.1, 0.06);
      break;
    case Hands::Controller:
      if (pose.body == Body::FloorSeated) {
        // Held low over the lap, a little to the left, where the floor picture marks it.
        f.held = {-0.048 * u, P.y + 0.156 * u};
        for (int s = 0; s < 2; ++s) {
          const double side = s == 0 ? -1 : 1;
          f.elbow[s] = {side * (ex + 0.01) * u + t * 0.02 * u, P.y + 0.2 * u};
          // The hands are measured from the pad and not from the hips, so they stay on its grips
          // if the pad is moved.
          f.hand[s] = {f.held.x + side * 0.1 * u, f.held.y};
        }
      } else {
        // The hands and the pad share the height 0.17 u and the same shift with the turn, which
        // keeps the pad midway between them.
        both(ex + 0.01, 0.2, 0.1, 0.17);
        f.held = {t * 0.04 * u, P.y + 0.17 * u};
      }
      break;
    case Hands::Cup:
      // Sets both arms to the lap first; the lines below then replace the reaching arm, and the
      // other one as well if the figure stands.
      both(ex, 0.2, 0.1, 0.06);
      if (pose.body == Body::Standing) {
        // The free arm hangs with the same offsets as Hands::Sides, but without the shift for the
        // turn.
        f.elbow[0] = {-(ex + 0.015) * u, P.y + 0.17 * u};
        f.hand[0] = {-(ex + 0.005) * u, P.y - 0.09 * u};
      }
      // The reaching hand, cup held in front of the chest on the viewer's right.
      f.elbow[1] = {(ex + 0.05) * u, P.y + 0.2 * u};
      // For scale 1 and turn -0.2 the hand is at x = 0.144 and the cup's centre at x = 0.154,
      // 0.035 above the hand. The cup follows the hand, so move the hand to move both.
      f.hand[1] = {0.15 * u + t * 0.03 * u, P.y + 0.31 * u};
      f.held = {f.hand[1].x + 0.01 * u, f.hand[1].y + 0.035 * u};
      break;
    case Hands::Joker:
      both(ex, 0.2, 0.1, 0.06);
      // The card held up beside the face on the viewer's left, where it reads against the shirt.
      f.elbow[0] = {-(ex + 0.03) * u, P.y + 0.24 * u};
      // The card is placed from this hand, 0.06 u above it, so that the fingers meet its lower
      // edge.
      f.hand[0] = {-0.15 * u + t * 0.03 * u, P.y + 0.38 * u};
      f.held = {f.hand[0].x + 0.005 * u, f.hand[0].y + 0.06 * u};
      break;
  }
  return f;
}

// ---------------------------------------------------------------------------------------------
// Legs

void paint_legs(const Brush& b, const Look& look, const Pose& pose, const Frame& f) {
  const double u = f.u, t = f.t;
  const Point P = f.pelvis;
  const Rgb cloth = look.trousers;
  const Rgb shoe = look.shoes;
  // Knees and ankles are measured from the floor here and not from the hips, which works because a
  // standing figure's origin is at its feet.
  if (pose.body == Body::Standing) {
    for (int s = 0; s < 2; ++s) {
      const double side = s == 0 ? -1 : 1;
      const Point hip{side * 0.085 * u + t * 0.01 * u, P.y - 0.02 * u};
      const Point knee{side * 0.088 * u + t * 0.02 * u, 0.49 * u};
      const Point ankle{side * 0.085 * u + t * 0.03 * u, 0.075 * u};
      b.paint([&](cairo_t* cr) { bent_limb(cr, hip, knee, ankle, 0.082 * u, 0.06 * u, 0.048 * u); }, cloth, 0.02, true);
    }
    // Painted after both legs and without an outline, it covers the tops of the two tubes and
    // their edge lines, joining them into one pair of trousers.
    b.paint([&](cairo_t* cr) { smooth_closed(cr, {{-f.hw, P.y + 0.04 * u}, {f.hw, P.y + 0.04 * u},
                                                  {f.hw * 0.95, P.y - 0.08 * u}, {0, P.y - 0.12 * u},
                                                  {-f.hw * 0.95, P.y - 0.08 * u}}); },
            cloth, 0.02, false);
    for (int s = 0; s < 2; ++s) {
      const double side = s == 0 ? -1 : 1;
      // The shoes slide 0.055 u with a full turn and the ankles 0.03 u, so the feet seem to point
      // the way the figure faces.
      const Point c{side * 0.09 * u + t * 0.055 * u, 0.032 * u};
      b.paint([&](cairo_t* cr) { smooth_closed(cr, {{c.x - 0.055 * u, c.y - 0.03 * u}, {c.x + 0.055 * u, c.y - 0.03 * u},
                                                    {c.x + 0.06 * u, c.y + 0.01 * u}, {c.x + 0.03 * u, c.y + 0.04 * u},
                                                    {c.x - 0.03 * u, c.y + 0.04 * u}, {c.x - 0.06 * u, c.y + 0.01 * u}}); },
              shoe, 0.012);
    }
    return;
  }
  if (pose.body == Body::Seated) {
    // Seen from the front the thighs come towards the eye: two rounded knees above the shins.
    for (int s = 0; s < 2; ++s) {
      const double side = s == 0 ? -1 : 1;
      // The knee's shift of 0.06 u per turn is repeated as k in paint_lap. The two must stay
      // equal, or the shins come away from the thighs above them.
      const Point knee{side * 0.1 * u + t * 0.06 * u, P.y - 0.09 * u};
      const Point ankle{side * 0.11 * u + t * 0.08 * u, P.y - 0.47 * u};
      b.paint([&](cairo_t* cr) { limb(cr, knee, ankle, 0.066 * u, 0.046 * u); }, cloth, 0.018);
      const Point c{ankle.x + t * 0.02 * u, P.y - 0.5 * u};
      b.paint([&](cairo_t* cr) { smooth_closed(cr, {{c.x - 0.06 * u, c.y - 0.028 * u}, {c.x + 0.06 * u, c.y - 0.028 * u},
                                                    {c.x + 0.065 * u, c.y + 0.01 * u}, {c.x + 0.035 * u, c.y + 0.035 * u},
                                                    {c.x - 0.035 * u, c.y + 0.035 * u}, {c.x - 0.065 * u, c.y + 0.01 * u}}); },
              shoe, 0.012);
    }
    return;
  }
  // Sitting on the floor: one knee up towards the left, the other leg stretched towards the eye.
  const Point hip_l{-0.09 * u, P.y - 0.03 * u};
  // The landmarks of this pose take no account of the turn, which affects the upper body and the
  // hip width. Changing the turn of a floor picture leaves the knees and soles where they are.
  const Point knee_l{-0.36 * u, P.y + 0.02 * u};
  const Point sole_l{-0.49 * u, P.y - 0.233 * u};
  const Point hip_r{0.08 * u, P.y - 0.05 * u};
  const Point sole_r{0.075 * u, P.y - 0.322 * u};  // the sole itself lands near (833, 1202)
  b.paint([&](cairo_t* cr) { limb(cr, hip_l, knee_l, 0.1 * u, 0.075 * u); }, cloth, 0.02);
  // The shin stops a little above the sole, so the shoe painted next covers its rounded end.
  b.paint([&](cairo_t* cr) { limb(cr, knee_l, at(sole_l, 0.02 * u, 0.05 * u), 0.07 * u, 0.052 * u); }, cloth, 0.02);
  b.paint([&](cairo_t* cr) { smooth_closed(cr, {{sole_l.x - 0.07 * u, sole_l.y + 0.01 * u}, {sole_l.x + 0.05 * u, sole_l.y + 0.04 * u},
                                                {sole_l.x + 0.08 * u, sole_l.y}, {sole_l.x + 0.04 * u, sole_l.y - 0.03 * u},
                                                {sole_l.x - 0.06 * u, sole_l.y - 0.03 * u}}); },
          shoe, 0.012);
  // The stretched leg is drawn foreshortened: 0.222 u between its ends, against radii of 0.11 u
  // and 0.085 u. It is painted after the bent leg and so covers it where they meet.
  b.paint([&](cairo_t* cr) { limb(cr, hip_r, at(sole_r, 0, 0.05 * u), 0.11 * u, 0.085 * u); }, cloth, 0.02);
  b.paint([&](cairo_t* cr) { smooth_closed(cr, {{sole_r.x - 0.08 * u, sole_r.y + 0.04 * u}, {sole_r.x + 0.08 * u, sole_r.y + 0.04 * u},
                                                {sole_r.x + 0.075 * u, sole_r.y - 0.02 * u}, {sole_r.x, sole_r.y - 0.035 * u},
                                                {sole_r.x - 0.075 * u, sole_r.y - 0.02 * u}}); },
          shoe, 0.012);
  // Comes last so that it hides the upper ends of both thighs.
  b.paint([&](cairo_t* cr) { ellipse(cr, {0, P.y - 0.01 * u}, f.hw + 0.02 * u, 0.09 * u); }, cloth, 0.022);
}

// The thighs of a seated figure come towards the eye and lie over the bottom of the shirt.
void paint_lap(const Brush& b, const Look& look, const Frame& f) {
  const double u = f.u, t = f.t;
  const Point P = f.pelvis;
  const double k = t * 0.06 * u;  // the knees follow the turn
  b.paint([&](cairo_t* cr) {
    // The upper edge stays with the hips while the side and knee points move by k. The dip to
    // -0.085 u between two bulges at -0.115 u is what separates the knees.
    smooth_closed(cr, {{-f.hw * 1.02, P.y + 0.02 * u}, {0, P.y + 0.035 * u}, {f.hw * 1.02, P.y + 0.02 * u},
                       {0.19 * u + k, P.y - 0.05 * u}, {0.17 * u + k, P.y - 0.1 * u}, {0.1 * u + k, P.y - 0.115 * u},
                       {0.03 * u + k, P.y - 0.1 * u}, {k, P.y - 0.085 * u}, {-0.03 * u + k, P.y - 0.1 * u},
                       {-0.1 * u + k, P.y - 0.115 * u}, {-0.17 * u + k, P.y - 0.1 * u}, {-0.19 * u + k, P.y - 0.05 * u}});
  }, look.trousers, 0.022);
  // The crease starts at that dip and leans back by half the shift, towards the middle of the
  // hips.
  b.line({{k, P.y - 0.085 * u}, {k * 0.5, P.y - 0.02 * u}}, shade(look.trousers, 0.6), 0.006);
}

// ---------------------------------------------------------------------------------------------
// Torso, arms and hands

std::vector<Point> torso_outline(const Look& look, const Frame& f, bool seated) {
  const double u = f.u, t = f.t;
  const Point P = f.pelvis;
  const double neck = 0.055 * u;
  const double nx = t * 0.03 * u;
  // A standing figure's shirt hangs lower, over the trousers. When seated on a chair the hem needs
  // no such length, since the lap is painted over it.
  const double bottom = seated ? P.y - 0.02 * u : P.y - 0.05 * u;
  const double shoulder_y = P.y + 0.51 * u;
  const double waist = look.feminine ? f.ww : f.ww * 1.02;
  // Goes clockwise from the viewer's left shoulder. The two neck points alone move sideways with
  // the turn; the rest mirrors about x = 0, and the turn reaches it through the narrower widths.
  return {{-f.sw + 0.04 * u, shoulder_y},
          {nx - neck, shoulder_y + 0.025 * u},
          {nx + neck, shoulder_y + 0.025 * u},
          {f.sw - 0.04 * u, shoulder_y},
          {f.sw, shoulder_y - 0.05 * u},
          {f.sw - 0.015 * u, P.y + 0.36 * u},
          {waist, P.y + 0.17 * u},
          {f.hw, P.y + 0.03 * u},
          {f.hw * 0.95, bottom},
          {-f.hw * 0.95, bottom},
          {-f.hw, P.y + 0.03 * u},
          {-waist, P.y + 0.17 * u},
          {-f.sw + 0.015 * u, P.y + 0.36 * u},
          {-f.sw, shoulder_y - 0.05 * u}};
}

void paint_hand(const Brush& b, const Look& look, Point h, double u) {
  b.paint([&](cairo_t* cr) { ellipse(cr, h, 0.037 * u, 0.042 * u); }, look.skin, 0.01);
}

// The index s chooses the side as in Frame: 0 is the viewer's left, 1 the viewer's right.
void paint_arm(const Brush& b, const Look& look, const Pose& pose, const Frame& f, int s) {
  const double u = f.u;
  const Rgb sleeve = look.garment == Garment::Cardigan || look.garment == Garment::Coat ? look.shirt : look.shirt;
  const bool short_sleeve = look.garment == Garment::TShirt;
  const Point S = f.shoulder[s], E = f.elbow[s], H = f.hand[s];
  if (short_sleeve) {
    // The short sleeve ends 55 percent of the way to the elbow. With the shoulder at (0.165, 0.45)
    // and the elbow at (0.225, 0.2) that is (0.198, 0.3125). The bare arm starts there and is
    // painted first, so the sleeve covers its rounded top.
    const Point mid{S.x + (E.x - S.x) * 0.55, S.y + (E.y - S.y) * 0.55};
    b.paint([&](cairo_t* cr) { bent_limb(cr, mid, E, H, 0.042 * u, 0.038 * u, 0.032 * u); }, look.skin, 0.01);
    b.paint([&](cairo_t* cr) { limb(cr, S, mid, 0.064 * u, 0.056 * u); }, sleeve, 0.016);
  } else {
    b.paint([&](cairo_t* cr) { bent_limb(cr, S, E, H, 0.06 * u, 0.048 * u, 0.04 * u); }, sleeve, 0.016);
  }
  (void)pose;
  // Painted over the end of the arm, so the wrist needs no detail of its own.
  paint_hand(b, look, H, u);
}

void paint_torso(const Brush& b, const Look& look, const Pose& pose, const Frame& f) {
  const double u = f.u, t = f.t;
  const Point P = f.pelvis;
  // Sitting on the floor counts as seated for the hem, although paint_lap is used for Body::Seated
  // alone.
  const bool seated = pose.body != Body::Standing;
  const auto outline = torso_outline(look, f, seated);
  const double nx = t * 0.03 * u;
  const double shoulder_y = P.y + 0.5 * u;
  const double bottom = seated ? P.y - 0.02 * u : P.y - 0.05 * u;
  auto torso = [&](cairo_t* cr) { smooth_closed(cr, outline); };

  // The garment is painted in two passes: this switch lays down the body of the clothing, the
  // second adds necklines and fastenings on top.
  switch (look.garment) {
    case Garment::Cardigan: {
      b.paint(torso, look.inner, 0.02);
      // Two open panels of the cardigan over the light top, leaving a V down the front.
      auto panel = [&](double side) {
        // The side is copied because the returned function outlives this parameter; the values
        // taken by reference belong to paint_torso and are still alive when the panel is painted.
        return [&, side](cairo_t* cr) {
          polygon(cr, {{side * (f.sw + 0.002 * u), shoulder_y - 0.05 * u},
                       {side * (f.sw - 0.04 * u), shoulder_y + 0.002 * u},
                       {nx + side * 0.06 * u, shoulder_y + 0.02 * u},
                       {nx + side * 0.03 * u, P.y + 0.2 * u},
                       {nx + side * 0.05 * u, bottom - 0.01 * u},
                       {side * f.hw * 1.02, bottom - 0.01 * u},
                       {side * (f.hw + 0.005 * u), P.y + 0.03 * u},
                       {side * (f.ww + 0.005 * u), P.y + 0.17 * u},
                       {side * (f.sw - 0.01 * u), P.y + 0.36 * u}});
        };
      };
      // The panels reach slightly past the torso, so they are clipped to it. The clip that paint
      // sets for itself narrows this one further, and the outlines of the panels are cut at the
      // body's edge too.
      cairo_save(b.cr);
      cairo_new_path(b.cr);
      torso(b.cr);
      cairo_clip(b.cr);
      b.paint(panel(-1), look.shirt, 0.02);
      b.paint(panel(1), look.shirt, 0.02);
      cairo_restore(b.cr);
      // The buttons sit 0.14, 0.21 and 0.28 u above the hips, close to the inner edge of the panel
      // on the viewer's right.
      for (int i = 0; i < 3; ++i) {
        const Point c{nx + 0.038 * u, P.y + (0.14 + 0.07 * i) * u};
        b.flat([&](cairo_t* cr) { ellipse(cr, c, 0.007 * u, 0.007 * u); }, shade(look.shirt, 0.6));
      }
      break;
    }
    case Garment::Coat: {
      b.paint(torso, look.shirt, 0.022);
      // This triangle of the inner colour is the open neck. It has to come before the lapels,
      // which cover its slanting sides.
      b.flat([&](cairo_t* cr) { polygon(cr, {{nx - 0.05 * u, shoulder_y + 0.02 * u}, {nx + 0.05 * u, shoulder_y + 0.02 * u},
                                             {nx, P.y + 0.3 * u}}); },
             look.inner);
      for (double side : {-1.0, 1.0}) {
        b.paint([&](cairo_t* cr) { polygon(cr, {{nx + side * 0.055 * u, shoulder_y + 0.022 * u},
                                                {nx + side * 0.11 * u, shoulder_y - 0.01 * u},
                                                {nx + side * 0.07 * u, P.y + 0.36 * u},
                                                {nx + side * 0.004 * u, P.y + 0.28 * u}}); },
                shade(look.shirt, 1.12), 0.008);
      }
      // Starts at the height where the lapels meet, so the closing line appears to run on from
      // them.
      b.line({{nx, P.y + 0.28 * u}, {nx + 0.005 * u, bottom + 0.01 * u}}, shade(look.shirt, 0.6), 0.006);
      break;
    }
    default: {
      b.paint(torso, look.shirt, 0.022);
      break;
    }
  }

  // Neckline details per garment.
  const Rgb trim = shade(look.shirt, 0.8);
  // Cardigan and coat have their fronts from the first switch and add nothing here.
  switch (look.garment) {
    case Garment::ButtonShirt: {
      for (double side : {-1.0, 1.0}) {
        b.paint([&](cairo_t* cr) { polygon(cr, {{nx + side * 0.062 * u, shoulder_y + 0.03 * u},
                                                {nx + side * 0.002 * u, shoulder_y - 0.035 * u},
                                                {nx + side * 0.085 * u, shoulder_y - 0.01 * u}}); },
                shade(look.shirt, 1.1), 0.006);
      }
      b.line({{nx, shoulder_y - 0.03 * u}, {nx + 0.004 * u, bottom + 0.02 * u}}, trim, 0.005);
      // Buttons lie 0.07, 0.17, 0.27 and 0.37 u below the shoulder line; the lowest is still 0.13
      // u above the hips, clear of a seated figure's lap.
      for (int i = 0; i < 4; ++i) {
        const Point c{nx + 0.012 * u, shoulder_y - (0.07 + 0.1 * i) * u};
        b.flat([&](cairo_t* cr) { ellipse(cr, c, 0.006 * u, 0.006 * u); }, shade(look.shirt, 1.25));
      }
      break;
    }
    case Garment::Sweater:
    case Garment::TShirt: {
      // Given three points, line draws a curve: the neckband sags to about 0.013 u below the
      // shoulder line between its two raised ends.
      b.line({{nx - 0.058 * u, shoulder_y + 0.022 * u}, {nx, shoulder_y - 0.025 * u}, {nx + 0.058 * u, shoulder_y + 0.022 * u}},
             trim, 0.016);
      // The ribbed hem shows on a standing sweater; on a chair the lap, painted later, comes up
      // over this height.
      if (look.garment == Garment::Sweater) {
        b.line({{-f.hw * 0.93, bottom + 0.025 * u}, {f.hw * 0.93, bottom + 0.025 * u}}, trim, 0.012);
      }
      break;
    }
    case Garment::Blouse: {
      for (double side : {-1.0, 1.0}) {
        b.paint([&](cairo_t* cr) { smooth_closed(cr, {{nx + side * 0.06 * u, shoulder_y + 0.026 * u},
                                                      {nx + side * 0.004 * u, shoulder_y - 0.03 * u},
                                                      {nx + side * 0.05 * u, shoulder_y - 0.045 * u},
                                                      {nx + side * 0.085 * u, shoulder_y - 0.01 * u}}); },
                look.inner, 0.006);
      }
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------
// Head, face and hair

std::vector<Point> face_outline(const Look& look, const Frame& f) {
  const double u = f.hu, t = f.t;
  const Point C = f.head;
  const double jaw = look.feminine ? 0.058 : 0.066;
  // Left unscaled, since p multiplies by the head scale.
  const double chin = t * 0.025;
  auto p = [&](double x, double y) { return Point{C.x + x * u, C.y + y * u}; };
  // The sideways shift grows from nothing at the crown to 0.025 at the chin for a full turn, so
  // the jaw leads the way the head faces.
  return {p(-0.076 + 0.01 * t, 0.05), p(-0.079 + 0.012 * t, -0.01), p(-jaw + 0.012 * t, -0.075), p(-0.03 + chin, -0.112),
          p(chin, -0.121),           p(0.03 + chin, -0.112),        p(jaw + 0.012 * t, -0.075),  p(0.079 + 0.012 * t, -0.01),
          p(0.076 + 0.01 * t, 0.05), p(0.05, 0.11),                 p(0, 0.125),                 p(-0.05, 0.11)};
}

// paint_figure calls this twice, once before the body and once after the torso. Each of the two
// styles handled here answers to one of the calls, and the short styles to neither.
void paint_back_hair(const Brush& b, const Look& look, const Frame& f, bool long_layer) {
  const double u = f.hu;
  const Point C = f.head;
  auto p = [&](double x, double y) { return Point{C.x + x * u, C.y + y * u}; };
  // Long hair belongs to the early call, so the shoulders and torso cover its middle.
  if (look.hair_style == HairStyle::LongLoose && long_layer) {
    b.paint([&](cairo_t* cr) {
      smooth_closed(cr, {p(-0.1, 0.05), p(-0.112, -0.1), p(-0.13, -0.24), p(-0.125, -0.34), p(-0.06, -0.31),
                         p(0.06, -0.31), p(0.125, -0.34), p(0.13, -0.24), p(0.112, -0.1), p(0.1, 0.05),
                         p(0.065, 0.13), p(0, 0.148), p(-0.065, 0.13)});
    }, look.hair, 0.02);
  }
  // The bob belongs to the later call: it lies over the collar, while the face is still painted on
  // top of it.
  if (look.hair_style == HairStyle::Bob && !long_layer) {
    b.paint([&](cairo_t* cr) {
      smooth_closed(cr, {p(-0.1, 0.06), p(-0.11, -0.04), p(-0.104, -0.1), p(-0.06, -0.108), p(0.06, -0.108),
                         p(0.104, -0.1), p(0.11, -0.04), p(0.1, 0.06), p(0.065, 0.135), p(0, 0.152), p(-0.065, 0.135)});
    }, look.hair, 0.018);
  }
}

void paint_front_hair(const Brush& b, const Look& look, const Frame& f) {
  const double u = f.hu, t = f.t;
  const Point C = f.head;
  auto p = [&](double x, double y) { return Point{C.x + x * u, C.y + y * u}; };
  const double s = t * 0.02;  // hairline follows the turn a little
  // Each outline goes over the crown and back along the hairline. The shift s is applied on the
  // hairline, so the fringe slides with the turn while the outer shape keeps its fit on the head.
  switch (look.hair_style) {
    case HairStyle::ShortNeat:
      b.paint([&](cairo_t* cr) {
        smooth_closed(cr, {p(-0.084, -0.005), p(-0.09, 0.065), p(-0.062, 0.128), p(0, 0.148), p(0.062, 0.132),
                           p(0.09, 0.078), p(0.085, 0.0), p(0.074 + s, 0.055), p(0.03 + s, 0.075), p(-0.025 + s, 0.09),
                           p(-0.066 + s, 0.068), p(-0.076, 0.02)});
      }, look.hair, 0.014);
      break;
    case HairStyle::ShortTousled:
      b.paint([&](cairo_t* cr) {
        smooth_closed(cr, {p(-0.084, 0.0), p(-0.095, 0.075), p(-0.07, 0.135), p(-0.02, 0.16), p(0.035, 0.152),
                           p(0.08, 0.13), p(0.094, 0.07), p(0.084, 0.0), p(0.07 + s, 0.045), p(0.045 + s, 0.06),
                           p(0.02 + s, 0.04), p(-0.01 + s, 0.06), p(-0.04 + s, 0.045), p(-0.07 + s, 0.055)});
      }, look.hair, 0.014);
      break;
    case HairStyle::MessyFringe:
      // The fringe points alternate between about 0.04 and 0.015, which gives the separate
      // strands. The low ones stop just above the eye ovals, whose tops are at 0.0115, so lowering
      // them would cover the eyes.
      b.paint([&](cairo_t* cr) {
        smooth_closed(cr, {p(-0.086, -0.01), p(-0.094, 0.07), p(-0.066, 0.135), p(0, 0.155), p(0.066, 0.138),
                           p(0.094, 0.075), p(0.086, -0.01), p(0.076 + s, 0.035), p(0.052 + s, 0.018),
                           p(0.034 + s, 0.042), p(0.012 + s, 0.014), p(-0.01 + s, 0.04), p(-0.034 + s, 0.016),
                           p(-0.056 + s, 0.04), p(-0.078, 0.02)});
      }, look.hair, 0.014);
      break;
    case HairStyle::LongLoose:
      b.paint([&](cairo_t* cr) {
        smooth_closed(cr, {p(-0.088, -0.02), p(-0.094, 0.07), p(-0.066, 0.135), p(0, 0.152), p(0.066, 0.136),
                           p(0.094, 0.07), p(0.09, -0.02), p(0.076 + s, 0.03), p(0.04 + s, 0.07),
                           p(-0.02 + s, 0.085), p(-0.07 + s, 0.05)});
      }, look.hair, 0.014);
      // Two locks hang in front of the shoulders down to -0.26. They are painted after the torso
      // and so lie over the clothing, unlike the layer from paint_back_hair.
      for (double side : {-1.0, 1.0}) {
        b.paint([&](cairo_t* cr) {
          smooth_closed(cr, {p(side * 0.08, 0.04), p(side * 0.1, -0.06), p(side * 0.104, -0.2), p(side * 0.09, -0.26),
                             p(side * 0.072, -0.2), p(side * 0.074, -0.06), p(side * 0.068, 0.02)});
        }, look.hair, 0.01);
      }
      break;
    case HairStyle::Bob:
      b.paint([&](cairo_t* cr) {
        smooth_closed(cr, {p(-0.094, -0.09), p(-0.1, 0.04), p(-0.07, 0.13), p(0, 0.152), p(0.07, 0.13), p(0.1, 0.04),
                           p(0.094, -0.09), p(0.074, -0.088), p(0.074, 0.02), p(0.062 + s, 0.034),
                           p(-0.062 + s, 0.034), p(-0.074, 0.02), p(-0.074, -0.088)});
      }, look.hair, 0.014);
      break;
  }
}

// A soft shine across the crown so dark hair keeps its shape against a dark room.
void paint_hair_shine(const Brush& b, const Look& look, const Frame& f) {
  const double u = f.hu;
  const Point C = f.head;
  cairo_save(b.cr);
  cairo_new_path(b.cr);
  // With y up the angles count anticlockwise from the right, so this runs from about 104 to 148
  // degrees: the upper left, the side the light comes from.
  cairo_arc(b.cr, C.x - 0.005 * u, C.y + 0.02 * u, 0.105 * u, M_PI * 0.58, M_PI * 0.82);
  set(b.cr, with_alpha(shade(look.hair, 1.35), 0.55));
  cairo_set_line_width(b.cr, 0.012 * u);
  cairo_set_line_cap(b.cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(b.cr);
  cairo_restore(b.cr);
}

void paint_face(const Brush& b, const Look& look, const Pose& pose, const Frame& f) {
  const double u = f.hu, t = f.t;
  const Point C = f.head;
  const Point P = f.pelvis;
  // The features slide by different amounts to suggest depth: at turn 0.5 the eyes move 0.015 u,
  // the mouth 0.021 u and the nose 0.025 u.
  const double fx = C.x + t * 0.03 * u;  // centre line of the features
  // Neck, in the shadow of the chin.
  b.paint([&](cairo_t* cr) {
    // The lower end uses the body's scale and the upper end the head's, joining the torso to a
    // head drawn at another size. The neck runs up behind the chin, so the face must be painted
    // after it.
    polygon(cr, {{C.x - 0.036 * u, P.y + 0.5 * f.u}, {C.x + 0.036 * u, P.y + 0.5 * f.u}, {C.x + 0.03 * u, C.y - 0.06 * u},
                 {C.x - 0.03 * u, C.y - 0.06 * u}});
  }, shade(look.skin, 0.86), 0.01, false);
  // Ears; the far one hides once the head turns.
  for (int s = 0; s < 2; ++s) {
    const double side = s == 0 ? -1 : 1;
    // At turn 0.5 the ear on the viewer's right gives 0.5 and is skipped, while the left one gives
    // -0.5 and stays.
    if (side * t > 0.35) continue;
    const Point e{C.x + side * 0.08 * u + t * 0.012 * u, C.y - 0.005 * u};
    b.paint([&](cairo_t* cr) { ellipse(cr, e, 0.017 * u, 0.028 * u); }, look.skin, 0.006);
  }
  // Comes after the ears, covering their inner halves, and before the features that lie on it.
  b.paint([&](cairo_t* cr) { smooth_closed(cr, face_outline(look, f)); }, look.skin, 0.016);

  const Rgb brow = shade(look.hair, 1.05);
  const Rgb eye = hex("231d1c");
  for (int s = 0; s < 2; ++s) {
    const double side = s == 0 ? -1 : 1;
    // At turn 0.5 the eye on the viewer's right is 0.825 of its width and the left one keeps its
    // full width.
    const double squeeze = 1 - 0.35 * std::max(0.0, side * t);  // the far eye narrows
    // The far eye also moves closer to the centre line: at turn 0.5 the offsets are 0.0306 u on
    // the right and 0.0394 u on the left.
    const Point e{fx + side * 0.035 * u * (1 - 0.25 * side * t), C.y - 0.002 * u};
    // A lowered gaze is a single sagging lid line, without pupil or glint.
    if (pose.eyes_down) {
      b.line({{e.x - 0.012 * u * squeeze, e.y}, {e.x, e.y - 0.006 * u}, {e.x + 0.012 * u * squeeze, e.y}}, eye, 0.006);
    } else {
      b.flat([&](cairo_t* cr) { ellipse(cr, e, 0.0105 * u * squeeze, 0.0135 * u); }, eye);
      b.flat([&](cairo_t* cr) { ellipse(cr, at(e, -0.003 * u, 0.004 * u), 0.0032 * u, 0.0032 * u); }, hex("f2ece2"));
      b.line({{e.x - 0.016 * u * squeeze, e.y + 0.006 * u}, {e.x, e.y + 0.016 * u}, {e.x + 0.016 * u * squeeze, e.y + 0.008 * u}},
             eye, 0.0045);
    }
    // Measured from the face and not from the eye, so the brows stay put when the eyes are
    // lowered.
    const double by = C.y + 0.032 * u;
    b.line({{e.x - 0.016 * u * squeeze, by - 0.002 * u}, {e.x, by + 0.005 * u}, {e.x + 0.016 * u * squeeze, by}},
           brow, look.feminine ? 0.006 : 0.0085);
  }
  if (look.glasses) {
    for (int s = 0; s < 2; ++s) {
      const double side = s == 0 ? -1 : 1;
      // The same eye position as in the loop above; change both together, or the lenses no longer
      // sit round the eyes.
      const Point e{fx + side * 0.035 * u * (1 - 0.25 * side * t), C.y - 0.002 * u};
      cairo_new_path(b.cr);
      cairo_rectangle(b.cr, e.x - 0.025 * u, e.y - 0.018 * u, 0.05 * u, 0.036 * u);
      set(b.cr, hex("2b2a2a"));
      cairo_set_line_width(b.cr, 0.005 * u);
      cairo_stroke(b.cr);
    }
    // Reaches from lens to lens: facing forward, their inner edges are at 0.035 - 0.025 = 0.01 u
    // on either side.
    b.line({{fx - 0.01 * u, C.y}, {fx + 0.01 * u, C.y}}, hex("2b2a2a"), 0.005);
  }
  // Nose: a small shadow on the side away from the light.
  const double nose_x = C.x + t * 0.05 * u;
  b.line({{nose_x + 0.004 * u, C.y - 0.02 * u}, {nose_x + 0.011 * u, C.y - 0.05 * u}, {nose_x - 0.004 * u, C.y - 0.054 * u}},
         shade(look.skin, 0.72), 0.006);
  if (look.feminine) {
    for (double side : {-1.0, 1.0}) {
      b.flat([&](cairo_t* cr) { ellipse(cr, {fx + side * 0.048 * u, C.y - 0.045 * u}, 0.018 * u, 0.01 * u); },
             with_alpha(hex("d9826f"), 0.28));
    }
  }
  // Mouth frames: closed, half open, open; the photo smiles.
  const Point m{C.x + t * 0.042 * u, C.y - 0.08 * u};
  const Rgb lip_line = shade(look.lips, 0.7);
  const Rgb inside = hex("4a2323");
  // The mouth is the one part that differs between speaking frames. No landmark depends on it, so
  // closed, half and open pictures line up exactly.
  switch (pose.mouth) {
    case Mouth::Closed:
      b.line({{m.x - 0.018 * u, m.y + 0.002 * u}, {m.x, m.y - 0.003 * u}, {m.x + 0.018 * u, m.y + 0.002 * u}}, lip_line, 0.0065);
      break;
    case Mouth::Smile:
      b.line({{m.x - 0.022 * u, m.y + 0.006 * u}, {m.x, m.y - 0.01 * u}, {m.x + 0.022 * u, m.y + 0.006 * u}}, lip_line, 0.007);
      break;
    case Mouth::Half:
      b.flat([&](cairo_t* cr) { ellipse(cr, m, 0.016 * u, 0.0085 * u); }, inside);
      b.line({{m.x - 0.016 * u, m.y + 0.001 * u}, {m.x, m.y + 0.006 * u}, {m.x + 0.016 * u, m.y + 0.001 * u}}, look.lips, 0.004);
      break;
    case Mouth::Open:
      // The dark opening is laid down first, and the lower patch and the pale strip near the top
      // go over it.
      b.flat([&](cairo_t* cr) { ellipse(cr, at(m, 0, -0.004 * u), 0.017 * u, 0.016 * u); }, inside);
      b.flat([&](cairo_t* cr) { ellipse(cr, at(m, 0, -0.013 * u), 0.011 * u, 0.0055 * u); }, hex("b0625a"));
      b.flat([&](cairo_t* cr) {
        cairo_rectangle(cr, m.x - 0.011 * u, m.y + 0.0045 * u, 0.022 * u, 0.0045 * u);
      }, hex("eee6d8"));
      break;
  }
  // The offsets repeat those of the ears, so the studs stay below them as the head turns.
  if (look.earrings && std::abs(t) < 0.5) {
    for (double side : {-1.0, 1.0}) {
      b.flat([&](cairo_t* cr) { ellipse(cr, {C.x + side * 0.08 * u + t * 0.012 * u, C.y - 0.038 * u}, 0.006 * u, 0.006 * u); },
             hex("d8c27a"));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Held objects

void paint_controller(const Brush& b, Point c, double u) {
  u *= 1.3;  // drawn a little large so the pad still shows between the hands when small
  const Rgb body = hex("2b3236");
  // With the enlargement the grips reach 0.1235 u to each side, just past the hands at 0.1 u, so
  // they show outside the fingers.
  b.paint([&](cairo_t* cr) {
    smooth_closed(cr, {{c.x - 0.085 * u, c.y + 0.02 * u}, {c.x - 0.03 * u, c.y + 0.032 * u}, {c.x + 0.03 * u, c.y + 0.032 * u},
                       {c.x + 0.085 * u, c.y + 0.02 * u}, {c.x + 0.095 * u, c.y - 0.03 * u}, {c.x + 0.07 * u, c.y - 0.05 * u},
                       {c.x + 0.035 * u, c.y - 0.015 * u}, {c.x - 0.035 * u, c.y - 0.015 * u}, {c.x - 0.07 * u, c.y - 0.05 * u},
                       {c.x - 0.095 * u, c.y - 0.03 * u}});
  }, body, 0.01);
  // Both bars are in one path and run the same way round, so under the winding rule their crossing
  // is filled and not left as a hole.
  b.flat([&](cairo_t* cr) { cairo_rectangle(cr, c.x - 0.06 * u, c.y + 0.004 * u, 0.028 * u, 0.008 * u);
                            cairo_rectangle(cr, c.x - 0.05 * u, c.y - 0.006 * u, 0.008 * u, 0.028 * u); },
         hex("58626a"));
  const Rgb buttons[3] = {hex("ac795c"), hex("7d9a8a"), hex("c8b46e")};
  for (int i = 0; i < 3; ++i) {
    // The heights alternate 0.012, 0.004, 0.012, which sets the three buttons in a shallow V.
    const Point p{c.x + (0.04 + 0.016 * i) * u, c.y + (0.012 - 0.008 * (i % 2)) * u};
    b.flat([&](cairo_t* cr) { ellipse(cr, p, 0.0065 * u, 0.0065 * u); }, buttons[i]);
  }
}

void paint_cup(const Brush& b, Point c, double u) {
  u *= 1.5;  // the cabin cup is a big mug
  const Rgb glaze = hex("668d8a");
  b.paint([&](cairo_t* cr) {
    // The handle is half a ring: the outer arc runs up the right side, the inner one comes back
    // the opposite way, and closing the path joins their ends.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x + 0.042 * u, c.y, 0.022 * u, -M_PI / 2, M_PI / 2);
    cairo_arc_negative(cr, c.x + 0.042 * u, c.y, 0.011 * u, M_PI / 2, -M_PI / 2);
    cairo_close_path(cr);
  }, glaze, 0.004);
  b.paint([&](cairo_t* cr) {
    polygon(cr, {{c.x - 0.038 * u, c.y + 0.045 * u}, {c.x + 0.038 * u, c.y + 0.045 * u}, {c.x + 0.034 * u, c.y - 0.045 * u},
                 {c.x - 0.034 * u, c.y - 0.045 * u}});
  }, glaze, 0.012);
  // Centred on the cup's top edge and just as wide, it turns the straight edge into a rim seen
  // slightly from above.
  b.paint([&](cairo_t* cr) { ellipse(cr, {c.x, c.y + 0.045 * u}, 0.038 * u, 0.009 * u); }, hex("c8c9b6"), 0.003);
}

void paint_joker(const Brush& b, Point c, double u) {
  // These are half sizes, so the card is 0.064 u wide and 0.092 u high.
  const double w = 0.032 * u, h = 0.046 * u;
  b.paint([&](cairo_t* cr) {
    const double r = 0.006 * u;
    // Cairo links each arc to the one before with a straight line, so four quarter circles taken
    // in order round the card are enough to draw its sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x + w - r, c.y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, c.x - w + r, c.y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, c.x - w + r, c.y - h + r, r, M_PI, 1.5 * M_PI);
    cairo_arc(cr, c.x + w - r, c.y - h + r, r, 1.5 * M_PI, 2 * M_PI);
    cairo_close_path(cr);
  }, hex("efe7d2"), 0.004);
  // The small joker is printed in black: a star in the middle, the letter strokes in the corner.
  std::vector<Point> star;
  // Ten points 36 degrees apart alternate between the outer and the inner radius. The first is at
  // 90 degrees, so the star stands on two points with one straight up.
  for (int i = 0; i < 10; ++i) {
    const double a = M_PI / 2 + i * M_PI / 5;
    const double r = (i % 2 == 0 ? 0.018 : 0.008) * u;
    star.push_back({c.x + r * std::cos(a), c.y - 0.004 * u + r * std::sin(a)});
  }
  b.flat([&](cairo_t* cr) { polygon(cr, star); }, hex("2a2e33"));
  b.line({{c.x - w + 0.008 * u, c.y + h - 0.008 * u}, {c.x - w + 0.008 * u, c.y + h - 0.022 * u},
          {c.x - w + 0.004 * u, c.y + h - 0.024 * u}}, hex("2a2e33"), 0.0035);
}

}  // namespace

// The height above the origin, not the person's length: for a sitting figure it counts from just
// under the hips. One crown height serves all hair styles; ShortTousled reaches to 0.16, and the
// 0.05 m margin that the catalogue adds takes up the difference.
double figure_top(const Look& look, const Pose& pose) {
  const Frame f = make_frame(look, pose);
  return f.head.y + 0.155 * f.hu;
}

// Meaningful for controller, cup and joker poses; otherwise the result is the origin.
Point held_point(const Look& look, const Pose& pose) { return make_frame(look, pose).held; }

Point face_centre(const Look& look, const Pose& pose) { return make_frame(look, pose).head; }

// Expects the origin of the context at the figure's contact point, one unit per metre and y up.
// Colour, line settings and clip are restored at the end, so several figures can be painted on one
// context.
void paint_figure(cairo_t* cr, const Look& look, const Pose& pose) {
  const Frame f = make_frame(look, pose);
  const Brush b{cr, f.u};
  cairo_save(cr);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  // Outlines may overlap themselves at a tight bend; with this rule the doubled area is still
  // filled.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);

  paint_back_hair(b, look, f, true);
  // The arm on the far side of a turned figure goes behind the body.
  int far_arm = f.t > 0.25 ? 1 : (f.t < -0.25 ? 0 : -1);
  // Both hands of a held controller, and the hand holding the cup or the card, stay in front.
  if (pose.hands == Hands::Controller) far_arm = -1;
  // The cup is in hand 1 and the card in hand 0. Without these exceptions, a figure turned far
  // enough would have its holding arm hidden behind the torso while the object floated in front.
  if (pose.hands == Hands::Cup && far_arm == 1) far_arm = -1;
  if (pose.hands == Hands::Joker && far_arm == 0) far_arm = -1;
  // Painted before legs and torso, which then cover its inner side; the loop further down skips
  // this arm so that it is not drawn again on top.
  if (far_arm >= 0) paint_arm(b, look, pose, f, far_arm);
  paint_legs(b, look, pose, f);
  paint_torso(b, look, pose, f);
  // Has to follow the torso, as the thighs cover the shirt's hem. A figure on the floor gets its
  // legs and hips from paint_legs alone.
  if (pose.body == Body::Seated) paint_lap(b, look, f);
  paint_back_hair(b, look, f, false);
  paint_face(b, look, pose, f);
  // Follows the face so that the fringe lies over the forehead and brows; the shine in turn needs
  // the hair beneath it.
  paint_front_hair(b, look, f);
  paint_hair_shine(b, look, f);

  const bool holds_with_both = pose.hands == Hands::Controller;
  // The pad goes under the arms, so the hands close over its grips.
  if (holds_with_both) paint_controller(b, f.held, f.u);
  for (int s = 0; s < 2; ++s) {
    if (s == far_arm) continue;
    paint_arm(b, look, pose, f, s);
  }
  if (pose.hands == Hands::Cup) {
    paint_cup(b, f.held, f.u);
    // The cup has just covered part of the hand, so a smaller oval of skin is put back over its
    // lower left, like fingers wrapped round it.
    b.paint([&](cairo_t* cr) { ellipse(cr, at(f.hand[1], -0.02 * f.u, 0.0), 0.022 * f.u, 0.03 * f.u); }, look.skin, 0.006);
  }
  if (pose.hands == Hands::Joker) {
    paint_joker(b, f.held, f.u);
    // The card's lower edge is 0.014 u above the hand and this oval reaches 0.018 u, so the
    // fingers overlap the card and seem to grip it.
    b.paint([&](cairo_t* cr) { ellipse(cr, at(f.hand[0], 0.0, -0.004 * f.u), 0.024 * f.u, 0.022 * f.u); }, look.skin, 0.006);
  }
  if (holds_with_both) {
    // Thumbs over the grips.
    for (int s = 0; s < 2; ++s) {
      // Each thumb sits 0.016 u inwards and 0.022 u above its hand, on top of the pad that the
      // hands enclose.
      b.flat([&](cairo_t* cr) { ellipse(cr, at(f.hand[s], (s == 0 ? 0.016 : -0.016) * f.u, 0.022 * f.u), 0.016 * f.u, 0.011 * f.u); },
             shade(look.skin, 1.05));
    }
  }
  cairo_restore(cr);
}

}  // namespace yt::figures
