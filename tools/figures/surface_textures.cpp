/*
 * Paints square RGB textures from formulas over u and v, seven floors first and then plaster,
 * furniture grain and fabric weave. Each surface is a function returning a brightness, which make
 * samples at pixel centres, tints, rounds to bytes and averages into the two mean luminances. The
 * randomness comes from a seeded hash, so the same seeds give the same pattern. To tile, a formula
 * must repeat when u or v grows by 1, which is why the noise wraps and the waves run a whole
 * number of cycles.
 */
#include "tools/figures/surface_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace yt::figures {

namespace {

constexpr int kSize = 256;

// Relies on unsigned arithmetic wrapping round, so large products are well defined.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
double rand01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) { return (hash(x, y, seed) & 0xffffff) / double(0xffffff); }

// Value noise that wraps every `period` cells, so the texture tiles without a seam.
double noise(double x, double y, int period, std::uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  // Smoothstep weights have zero slope at both ends, which keeps creases from showing along the
  // cell borders.
  const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  auto v = [&](int i, int j) {
    // The second modulo brings negative cells into range: with period 8, cell -1 becomes 7, and
    // cell 8 becomes 0.
    return rand01(static_cast<std::uint32_t>(((i % period) + period) % period),
                  static_cast<std::uint32_t>(((j % period) + period) % period), seed);
  };
  const double a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
  const double b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Octaves of noise over the tile: u, v in 0..1.
double fbm(double u, double v, int base_period, int octaves, std::uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  int period = base_period;
  for (int o = 0; o < octaves; ++o) {
    // The period doubles together with the frequency, so every octave still closes at the tile's
    // edge; seed + o keeps the octaves from repeating one pattern.
    sum += amp * noise(u * period, v * period, period, seed + o);
    norm += amp;
    amp *= 0.5;
    period *= 2;
  }
  // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875; dividing by that brings the sum back to 0..1,
  // so callers can subtract 0.5 to centre it.
  return sum / norm;
}

double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Shades of grey-brown around 0.5 brightness: the shader tints them with the authored colour.
SurfaceTexture make(const std::string& name, const std::function<double(double, double)>& value, double warmth) {
  SurfaceTexture t;
  t.name = name;
  t.size = kSize;
  t.rgb.resize(static_cast<size_t>(kSize) * kSize * 3);
  double luma_lin = 0, luma_srgb = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double v = std::clamp(value((x + 0.5) / kSize, (y + 0.5) / kSize), 0.0, 1.0);
      // Warmth raises red and lowers blue: v = 0.5 at warmth 1 gives 0.53, 0.5, 0.46.
      const double rgb[3] = {std::clamp(v * (1 + 0.06 * warmth), 0.0, 1.0), v, std::clamp(v * (1 - 0.08 * warmth), 0.0, 1.0)};
      std::uint8_t* p = &t.rgb[(static_cast<size_t>(y) * kSize + x) * 3];
      double enc[3];
      for (int c = 0; c < 3; ++c) {
        p[c] = static_cast<std::uint8_t>(std::lround(rgb[c] * 255));
        // The means are taken from the rounded byte, so they describe the stored pixels and not
        // the formula's exact values.
        enc[c] = p[c] / 255.0;
      }
      luma_srgb += 0.2126 * enc[0] + 0.7152 * enc[1] + 0.0722 * enc[2];
      luma_lin += 0.2126 * srgb_to_linear(enc[0]) + 0.7152 * srgb_to_linear(enc[1]) + 0.0722 * srgb_to_linear(enc[2]);
    }
  t.mean_luma_linear = luma_lin / (kSize * kSize);
  t.mean_luma_srgb = luma_srgb / (kSize * kSize);
  return t;
}

// Boards running along u, `boards` to a tile, each with its own shade and a dark seam.
std::function<double(double, double)> planks(int boards, std::uint32_t seed) {
  // Captured by value, because the function outlives this call's parameters.
  return [=](double u, double v) {
    const double row = v * boards;
    const int board = static_cast<int>(row);
    const double within = row - board;
    // Staggered butt joints: each board is cut once per tile at its own place.
    const double cut = rand01(board, 0, seed);
    // Distance past the joint, wrapped into 0..1: with the cut at 0.3, u = 0.1 gives 0.8. Adding 1
    // keeps the argument of fmod from going negative.
    const double along = std::fmod(u - cut + 1.0, 1.0);
    const double shade = 0.46 + 0.12 * (rand01(board, 1, seed) - 0.5);
    const double grain = 0.025 * std::sin(2 * M_PI * (v * boards * 6 + 0.8 * std::sin(2 * M_PI * (u * 2 + board * 0.3)))) +
                         0.06 * (fbm(u, v, 8, 3, seed + 7) - 0.5);
    double value = shade + grain;
    // At 6 boards a board is about 43 pixels wide, so 0.035 darkens roughly 1.5 pixels on either
    // side of a seam.
    if (within < 0.035 || within > 0.965) value *= 0.55;
    if (along < 0.004 || along > 0.996) value *= 0.6;
    return value;
  };
}

}  // namespace

std::vector<SurfaceTexture> paint_surface_textures() {
  std::vector<SurfaceTexture> out;
  // The zeros at 3 and 5 never reach planks, since those floors take their own branches below.
  const int boards[] = {6, 5, 7, 0, 6, 0, 5};  // S00 … S06; 0: not wooden boards
  for (int s = 0; s <= 6; ++s) {
    const std::string name = "S0" + std::to_string(s) + "-floor";
    if (s == 3) {
      // The shop: square stone tiles with grout.
      out.push_back(make(name, [](double u, double v) {
        const int tiles = 4;
        const double tu = u * tiles - std::floor(u * tiles), tv = v * tiles - std::floor(v * tiles);
        const int i = static_cast<int>(u * tiles), j = static_cast<int>(v * tiles);
        double value = 0.5 + 0.08 * (rand01(i, j, 31) - 0.5) + 0.1 * (fbm(u, v, 8, 4, 33) - 0.5);
        // Replaces the value instead of scaling it, so grout is flat and free of the stone's
        // noise.
        if (tu < 0.03 || tu > 0.97 || tv < 0.03 || tv > 0.97) value = 0.32;
        return value;
      }, 0.2));
    } else if (s == 5) {
      // The hotel: a short-pile carpet.
      out.push_back(make(name, [](double u, double v) {
        return 0.48 + 0.22 * (fbm(u, v, 64, 2, 51) - 0.5) + 0.08 * (fbm(u, v, 8, 3, 53) - 0.5);
      }, 0.0));
    } else {
      out.push_back(make(name, planks(boards[s], 11 + s), 1.0));
    }
  }
  out.push_back(make("wall-plaster", [](double u, double v) {
    return 0.52 + 0.14 * (fbm(u, v, 4, 4, 71) - 0.5) + 0.06 * (fbm(u, v, 64, 2, 73) - 0.5);
  }, 0.3));
  out.push_back(make("furniture-grain", [](double u, double v) {
    const double warp = 0.5 * fbm(u, v, 4, 3, 81);
    // The 14 whole cycles and the wrapping warp together keep the grain continuous across the
    // edge.
    return 0.48 + 0.09 * std::sin(2 * M_PI * (v * 14 + warp * 3)) + 0.07 * (fbm(u, v, 16, 3, 83) - 0.5);
  }, 1.0));
  out.push_back(make("fabric-weave", [](double u, double v) {
    const int threads = 64;
    const double tu = u * threads, tv = v * threads;
    // Neighbouring cells alternate like a chessboard; an even thread count lets the alternation
    // carry on into the next tile.
    const bool over = ((static_cast<int>(tu) + static_cast<int>(tv)) & 1) != 0;
    // Brightness peaks at the middle of the thread on top and falls to zero at its sides, across v
    // or u depending on which one is over.
    const double across = over ? std::sin(M_PI * (tv - std::floor(tv))) : std::sin(M_PI * (tu - std::floor(tu)));
    return 0.42 + 0.16 * across + 0.06 * (fbm(u, v, 8, 3, 91) - 0.5);
  }, 0.2));
  return out;
}

}  // namespace yt::figures
