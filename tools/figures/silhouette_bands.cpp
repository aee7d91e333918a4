/*
 * Scans an alpha image from the top row down and reduces its opaque pixels to boxes, either many
 * stacked bands or one box round everything. Both results come from the same row test and share
 * its half-open edges.
 */
#include "tools/figures/silhouette_bands.h"

#include <algorithm>

namespace yt::figures {

namespace {
bool row_span(const AlphaImage& image, int y, int* left, int* right) {
  int l = -1, r = -1;
  for (int x = 0; x < image.width; ++x) {
    if (image.at(x, y) >= kOpaque) {
      if (l < 0) l = x;
      r = x;
    }
  }
  // An empty row leaves the outputs untouched, so callers read them only after true.
  if (l < 0) return false;
  *left = l;
  *right = r + 1;
  return true;
}
}  // namespace

std::vector<PixelBox> silhouette_bands(const AlphaImage& image, int rows_per_band) {
  rows_per_band = std::max(1, rows_per_band);
  std::vector<PixelBox> bands;
  std::optional<PixelBox> open;
  for (int y = 0; y < image.height; ++y) {
    int left = 0, right = 0;
    if (!row_span(image, y, &left, &right)) {
      if (open) bands.push_back(*open);
      open.reset();
      continue;
    }
    // With 4 rows per band, a band opened at row 10 takes rows 10 to 13, and row 14 starts the
    // next.
    if (open && y - open->top >= rows_per_band) {
      bands.push_back(*open);
      open.reset();
    }
    if (!open) {
      open = PixelBox{y, y + 1, left, right};
    } else {
      open->bottom = y + 1;
      open->left = std::min(open->left, left);
      open->right = std::max(open->right, right);
    }
  }
  if (open) bands.push_back(*open);
  return bands;
}

std::optional<PixelBox> opaque_bounds(const AlphaImage& image) {
  std::optional<PixelBox> box;
  for (int y = 0; y < image.height; ++y) {
    int left = 0, right = 0;
    // Empty rows are skipped here, so the box spans gaps.
    if (!row_span(image, y, &left, &right)) continue;
    if (!box) {
      box = PixelBox{y, y + 1, left, right};
    } else {
      box->bottom = y + 1;
      box->left = std::min(box->left, left);
      box->right = std::max(box->right, right);
    }
  }
  return box;
}

}  // namespace yt::figures
