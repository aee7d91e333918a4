/*
 * Paints playing-card faces and the back with cairo. paint_card creates the surface and takes one
 * of three ways: the back, the small joker, or a rank-and-suit face built from card_base, corners
 * and pips. The helpers share one cairo context, and its current source is the ink, so the colour
 * must be set after card_base and before the drawing calls. Symbols and letters are defined in
 * boxes about one unit wide that the callers move and scale into place. suit_shape fills its own
 * shape, while glyph leaves a path that stroke must draw.
 */
#include "tools/figures/card_faces.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace yt::figures {

namespace {

enum class Suit { Spades, Hearts, Clubs, Diamonds };

// Adds a path and draws nothing; the caller fills, strokes or clips it. The arcs run clockwise
// from the top-right corner, and cairo joins each to the one before with a straight line, which
// makes the sides. cairo_new_sub_path keeps a line from being drawn in from an earlier point. `r`
// should not exceed half the shorter side.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

// A suit symbol of about one unit high centred on the origin (y down), filled in place.
void suit_shape(cairo_t* cr, Suit suit) {
  // The path is not part of what cairo_save and cairo_restore keep, so leftovers would otherwise
  // be filled with the symbol.
  cairo_new_path(cr);
  switch (suit) {
    case Suit::Diamonds:
      cairo_move_to(cr, 0, -0.5);
      cairo_line_to(cr, 0.36, 0);
      cairo_line_to(cr, 0, 0.5);
      cairo_line_to(cr, -0.36, 0);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Suit::Hearts:
      // Two round lobes and a triangle pointing down. Each part is filled before the next begins,
      // since an arc added to an open path would be linked to it by a line.
      cairo_arc(cr, -0.22, -0.2, 0.24, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_arc(cr, 0.22, -0.2, 0.24, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_move_to(cr, -0.45, -0.1);
      cairo_line_to(cr, 0.45, -0.1);
      cairo_line_to(cr, 0, 0.48);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Suit::Spades:
      // Two lobes low down, a triangle with its tip at -0.5, and a stem that widens to 0.5.
      cairo_arc(cr, -0.22, 0.08, 0.22, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_arc(cr, 0.22, 0.08, 0.22, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_move_to(cr, -0.43, 0.0);
      cairo_line_to(cr, 0.43, 0.0);
      cairo_line_to(cr, 0, -0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
      cairo_move_to(cr, 0, 0.1);
      cairo_line_to(cr, 0.14, 0.5);
      cairo_line_to(cr, -0.14, 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
    case Suit::Clubs:
      for (auto [x, y] : {std::pair{0.0, -0.24}, std::pair{-0.24, 0.08}, std::pair{0.24, 0.08}}) {
        cairo_arc(cr, x, y, 0.21, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      cairo_move_to(cr, 0, 0.0);
      cairo_line_to(cr, 0.13, 0.5);
      cairo_line_to(cr, -0.13, 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
      break;
  }
}

// Draws the current path and clears it. The width is measured in the scale in force at this call,
// so callers restore their glyph scale first.
void stroke(cairo_t* cr, double width) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Rank glyphs drawn as strokes in a box one unit wide and 1.4 high, origin top-left.
void glyph(cairo_t* cr, char c) {
  cairo_new_path(cr);
  switch (c) {
    case '2':
      // With y down, angles grow clockwise: the arc starts at the left, passes over the top and
      // ends near (0.77, 0.69), from where the line falls to the bottom left.
      cairo_arc(cr, 0.5, 0.42, 0.38, M_PI * 1.05, M_PI * 2.25);
      cairo_line_to(cr, 0.08, 1.35);
      cairo_line_to(cr, 0.95, 1.35);
      break;
    case '5':
      cairo_move_to(cr, 0.9, 0.05);
      cairo_line_to(cr, 0.2, 0.05);
      cairo_line_to(cr, 0.14, 0.62);
      // Three quarters of a turn, from the upper left round the right side to the lower left; a
      // short line joins it to the upright.
      cairo_arc(cr, 0.5, 0.95, 0.42, M_PI * 1.3, M_PI * 2.8);
      break;
    case '7':
      cairo_move_to(cr, 0.08, 0.05);
      cairo_line_to(cr, 0.95, 0.05);
      cairo_line_to(cr, 0.4, 1.35);
      break;
    case 'J':
      cairo_move_to(cr, 0.3, 0.05);
      cairo_line_to(cr, 0.9, 0.05);
      cairo_move_to(cr, 0.7, 0.05);
      cairo_line_to(cr, 0.7, 1.0);
      // The arc starts at (0.7, 1.0), exactly where the stem ends, so the hook continues without a
      // break.
      cairo_arc(cr, 0.4, 1.0, 0.3, 0, M_PI * 0.95);
      break;
    case 'O':
      // A unit circle squeezed into an ellipse. Restoring before the stroke keeps the path but not
      // the uneven scale, so the line is equally thick all round.
      cairo_save(cr);
      cairo_translate(cr, 0.5, 0.7);
      cairo_scale(cr, 0.42, 0.64);
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(cr);
      break;
    case 'K':
      cairo_move_to(cr, 0.12, 0.05);
      cairo_line_to(cr, 0.12, 1.35);
      cairo_move_to(cr, 0.9, 0.05);
      cairo_line_to(cr, 0.14, 0.8);
      cairo_move_to(cr, 0.4, 0.55);
      cairo_line_to(cr, 0.92, 1.35);
      break;
    case 'E':
      cairo_move_to(cr, 0.9, 0.05);
      cairo_line_to(cr, 0.12, 0.05);
      cairo_line_to(cr, 0.12, 1.35);
      cairo_line_to(cr, 0.9, 1.35);
      cairo_move_to(cr, 0.12, 0.7);
      cairo_line_to(cr, 0.75, 0.7);
      break;
    case 'R':
      cairo_move_to(cr, 0.12, 1.35);
      cairo_line_to(cr, 0.12, 0.05);
      cairo_line_to(cr, 0.55, 0.05);
      // The bowl runs from y 0.38 - 0.33 = 0.05 to 0.38 + 0.33 = 0.71, meeting the top bar and the
      // line back to the stem.
      cairo_arc(cr, 0.55, 0.38, 0.33, -M_PI / 2, M_PI / 2);
      cairo_line_to(cr, 0.12, 0.71);
      cairo_move_to(cr, 0.45, 0.71);
      cairo_line_to(cr, 0.92, 1.35);
      break;
    // Another character leaves an empty path: nothing is stroked, but the caller still moves down
    // one row.
    default: break;
  }
}

// Covers the whole surface, so it must come first. It leaves the border colour as the source, and
// the caller has to set its ink afterwards.
void card_base(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.95, 0.93, 0.86);
  cairo_paint(cr);
  rounded_rect(cr, 10, 10, kCardWidth - 20, kCardHeight - 20, 16);
  cairo_set_source_rgb(cr, 0.79, 0.75, 0.65);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// The rank and suit in the top-left corner, and again turned round in the bottom-right.
void corners(cairo_t* cr, const char* rank, Suit* suit) {
  for (int turn = 0; turn < 2; ++turn) {
    cairo_save(cr);
    // The second pass puts the origin in the bottom-right corner and turns half round, so the same
    // numbers count from there: (24, 28) lands at (316, 452).
    if (turn) {
      cairo_translate(cr, kCardWidth, kCardHeight);
      cairo_rotate(cr, M_PI);
    }
    double y = 28;
    for (const char* c = rank; *c; ++c) {
      cairo_save(cr);
      cairo_translate(cr, 24, y);
      cairo_scale(cr, 30, 30);
      glyph(cr, *c);
      // Restored before stroking, so the pen is 6 pixels wide and not 6 × 30.
      cairo_restore(cr);
      stroke(cr, 6);
      // A glyph is 1.4 × 30 = 42 high, which leaves a gap of 6 between rows.
      y += 48;
    }
    if (suit) {
      cairo_save(cr);
      // x 39 is the middle of the 30-wide glyph column that starts at 24. After a one-character
      // rank y is 76, so the suit is centred at 98.
      cairo_translate(cr, 39, y + 22);
      cairo_scale(cr, 36, 36);
      suit_shape(cr, *suit);
      cairo_restore(cr);
    }
    cairo_restore(cr);
  }
}

// Draws in the current ink. Ranks other than 2, 5 and 7 have no layout and get no pips.
void pips(cairo_t* cr, Suit suit, int rank) {
  std::vector<std::pair<double, double>> at;  // fractions of the inner face
  switch (rank) {
    case 2: at = {{0.5, 0.18}, {0.5, 0.82}}; break;
    case 5: at = {{0.28, 0.18}, {0.72, 0.18}, {0.5, 0.5}, {0.28, 0.82}, {0.72, 0.82}}; break;
    case 7: at = {{0.28, 0.18}, {0.72, 0.18}, {0.5, 0.34}, {0.28, 0.5}, {0.72, 0.5}, {0.28, 0.82}, {0.72, 0.82}}; break;
    default: break;
  }
  const double x0 = 80, y0 = 70, w = kCardWidth - 160, h = kCardHeight - 140;
  for (auto [fx, fy] : at) {
    cairo_save(cr);
    // The inner face is 180 × 340, so the place (0.28, 0.18) becomes about (130, 131).
    cairo_translate(cr, x0 + fx * w, y0 + fy * h);
    // Pips in the bottom row stand on their heads; the middle row at 0.5 stays upright.
    if (fy > 0.6) cairo_rotate(cr, M_PI);
    cairo_scale(cr, 64, 64);
    suit_shape(cr, suit);
    cairo_restore(cr);
  }
}

void paint_back(cairo_t* cr) {
  cairo_set_source_rgb(cr, 0.95, 0.93, 0.86);
  cairo_paint(cr);
  rounded_rect(cr, 18, 18, kCardWidth - 36, kCardHeight - 36, 12);
  cairo_set_source_rgb(cr, 0.41, 0.51, 0.54);  // 68818a
  // The path is kept so that the clip below takes the same rectangle and the lattice stays inside
  // it.
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 0.88, 0.85, 0.75, 0.55);
  // Each line moves 480 sideways over the card's height, so the start lies far to the left: at i =
  // -12 it runs from x -408 to 72.
  for (int i = -12; i < 24; ++i) {
    cairo_move_to(cr, i * 34.0, 0);
    cairo_line_to(cr, i * 34.0 + kCardHeight, kCardHeight);
    cairo_move_to(cr, i * 34.0, kCardHeight);
    cairo_line_to(cr, i * 34.0 + kCardHeight, 0);
  }
  // The whole lattice is stroked as one path; stroked line by line, the translucent colour would
  // build up at the crossings.
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_reset_clip(cr);
  rounded_rect(cr, 34, 34, kCardWidth - 68, kCardHeight - 68, 8);
  cairo_set_source_rgb(cr, 0.88, 0.85, 0.75);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

void paint_small_joker(cairo_t* cr) {
  card_base(cr);
  cairo_set_source_rgb(cr, 0.16, 0.18, 0.2);
  // "JOKER" down the corner, the small joker printed in black only.
  for (int turn = 0; turn < 2; ++turn) {
    cairo_save(cr);
    if (turn) {
      cairo_translate(cr, kCardWidth, kCardHeight);
      cairo_rotate(cr, M_PI);
    }
    double y = 28;
    // std::string leaves out the literal's closing NUL, which a loop over the bare array would
    // also visit. The five rows start at y 28 to 172 and end near 203.
    for (char c : std::string("JOKER")) {
      cairo_save(cr);
      cairo_translate(cr, 24, y);
      cairo_scale(cr, 22, 22);
      glyph(cr, c);
      cairo_restore(cr);
      stroke(cr, 4.5);
      y += 36;
    }
    cairo_restore(cr);
  }
  // A jester's face under a three-pointed cap, in the middle.
  cairo_save(cr);
  // The figure is drawn round (170, 250), ten pixels below the card's centre, so negative y is the
  // cap and positive y the face and collar.
  cairo_translate(cr, kCardWidth / 2.0, kCardHeight / 2.0 + 10);
  cairo_new_path(cr);
  cairo_move_to(cr, -70, -20);
  cairo_curve_to(cr, -90, -80, -60, -110, -40, -120);
  cairo_line_to(cr, -20, -60);
  cairo_curve_to(cr, -10, -110, 10, -110, 20, -60);
  cairo_line_to(cr, 40, -120);
  cairo_curve_to(cr, 60, -110, 90, -80, 70, -20);
  cairo_close_path(cr);
  cairo_fill(cr);
  for (auto [x, y] : {std::pair{-40.0, -124.0}, std::pair{0.0, -102.0}, std::pair{40.0, -124.0}}) {
    cairo_arc(cr, x, y, 9, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_arc(cr, 0, 30, 56, 0, 2 * M_PI);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_arc(cr, -20, 18, 6, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_arc(cr, 20, 18, 6, 0, 2 * M_PI);
  cairo_fill(cr);
  // With y down this arc passes through its lowest point, so the corners of the mouth turn up.
  cairo_arc(cr, 0, 38, 26, 0.15 * M_PI, 0.85 * M_PI);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
  cairo_move_to(cr, -60, 100);
  cairo_line_to(cr, 0, 84);
  cairo_line_to(cr, 60, 100);
  cairo_line_to(cr, 0, 120);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

// A new rank needs a case in both glyph and pips, or its corner or its middle stays without it.
std::vector<std::string> card_codes() {
  return {"2-spades", "2-hearts", "2-clubs", "2-diamonds", "joker-small", "5-spades", "7-diamonds", "back"};
}

cairo_surface_t* paint_card(const std::string& code) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCardWidth, kCardHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
  if (code == "back") {
    paint_back(cr);
  } else if (code == "joker-small") {
    paint_small_joker(cr);
  } else {
    card_base(cr);
    const auto dash = code.find('-');
    // "7-diamonds" splits into rank "7" and suit "diamonds". Spades is the starting value below
    // and so has no comparison of its own.
    const std::string rank = dash == std::string::npos ? "" : code.substr(0, dash);
    const std::string suit_name = dash == std::string::npos ? "" : code.substr(dash + 1);
    Suit suit = Suit::Spades;
    if (suit_name == "hearts") suit = Suit::Hearts;
    if (suit_name == "clubs") suit = Suit::Clubs;
    if (suit_name == "diamonds") suit = Suit::Diamonds;
    const bool red = suit == Suit::Hearts || suit == Suit::Diamonds;
    if (red) cairo_set_source_rgb(cr, 0.63, 0.22, 0.2);
    else cairo_set_source_rgb(cr, 0.14, 0.2, 0.23);
    corners(cr, rank.c_str(), &suit);
    pips(cr, suit, rank.empty() ? 0 : std::atoi(rank.c_str()));
  }
  // The context holds its own reference to the surface, so releasing it leaves the returned
  // surface alive.
  cairo_destroy(cr);
  return surface;
}

}  // namespace yt::figures
