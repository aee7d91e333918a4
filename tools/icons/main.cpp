// icons OUT: the game's icon as PNG files for the desktop, OUT/hicolor/NxN/apps/yetan.png at
// the sizes desktops look for, drawn as the window's own icon is.
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/hud/pixel_font.h"
#include "game/hud/window_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icons OUT_FOLDER\n");
    return 2;
  }
  const auto font = yt::game::PixelFont::get_font();
  if (!font) return 1;  // the font loader has said which file is missing
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path path = std::filesystem::path(argv[1]) / "hicolor" / name / "apps" / "yetan.png";
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    if (!yt::write_png(path, yt::game::window_icon(font.get(), size), &error)) {
      std::fprintf(stderr, "icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
