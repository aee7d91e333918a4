#pragma once
// Paints the printed sheets of the document props with Cairo in the 12-px bitmap song font:
// cream paper, black print, no antialiasing, so the prints stay crisp through the game's
// nearest-neighbour view.
#include <string>
#include <vector>

#include <cairo.h>

namespace yt::paper {

struct DocumentText {
  std::string title;
  std::string body;
};

struct Texts {
  DocumentText newspaper, case_file, medical;
};

struct Print {
  std::string path;  // relative to the generated root
  cairo_surface_t* surface = nullptr;  // owned by the caller once returned
};

// Every print both passes use, under assets/paper_prop_print/textures and
// assets/document_readability_v3/textures.
std::vector<Print> paint_prints(const Texts& texts);

}  // namespace yt::paper
