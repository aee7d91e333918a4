#pragma once
// The playing card textures: the five drawing cards, the two practice cards and the back.
#include <cairo.h>

#include <string>
#include <vector>

namespace yt::figures {

constexpr int kCardWidth = 340;   // the face template is 0.17 × 0.24 m
constexpr int kCardHeight = 480;

// Face codes as the card package names them: "2-spades", ..., "joker-small", "back".
std::vector<std::string> card_codes();
// A new ARGB surface with the card; the caller destroys it. Unknown codes give a blank face.
cairo_surface_t* paint_card(const std::string& code);

}  // namespace yt::figures
