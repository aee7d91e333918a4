#pragma once
// Every painted figure image the game loads, and how each one appears in the character index.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/figures/figure_look.h"

namespace yt::figures {

// One picture of one friend; the speaking frames share everything but the mouth.
struct FigureImage {
  std::string path;  // closed-mouth image, as a resource path
  int width = 0;
  int height = 0;
  Look look;
  Pose pose;
  double px_per_metre = 400;  // image pixels per metre of figure space
  Point contact;              // image pixel of the figure-space origin
  bool speaking_frames = true;
  std::string half_path() const;
  std::string open_path() const;
};

// A figure entry of the character index.
struct IndexEntry {
  enum class Section { Present, Memory, Action } section = Section::Memory;
  std::string group;  // present: speaker; memory: scene id; action: action name
  std::string pose_key;  // present: "front", "inward", "standing"
  std::string id;        // speaker name
  std::string pose;      // pose text copied into the installation record
  std::string image;     // path of the FigureImage it shows
  double pixel_size = 0.0025;
  std::optional<std::array<int, 4>> fixed_region;  // else the alpha box of every image below
  std::vector<std::string> region_also;            // further images the same quad must hold
  bool drawn_controller = false;
  // Metres the figure stands off its anchor's contact point (world axes), where a figure
  // placed exactly on it would have its face cut by the window or under a screen control.
  std::optional<std::array<double, 3>> contact_shift;
};

struct Catalogue {
  std::vector<FigureImage> images;
  std::vector<IndexEntry> entries;
  const FigureImage* find(const std::string& path) const;
};

// Image naming of the speaking frames: "x.png" -> "x-half.png"/"x-open.png", except the two
// held-prop portraits whose frames lie side by side as closed/half/open.png.
std::string frame_path(const std::string& closed_path, const char* frame);

Catalogue build_catalogue();

}  // namespace yt::figures
