#pragma once
// The game's window icon: the character 夜 ("night") in lamp-lit cream on the night-blue of
// the study's dark, drawn with the game's own pixel font so that it matches the interface.
#include "engine/render/image.h"

namespace yt {
class App;
class Font;
}  // namespace yt

namespace yt::game {

inline constexpr int kWindowIconSize = 64;

// The icon's pixels, `size` pixels square; without a font, the plain ground (the window still
// gets an icon of ours). The character is drawn at the whole multiple of the font's 12-pixel
// strike that fills three quarters of the icon (16 -> 12, 32 -> 24, 64 -> 48, 256 -> 192).
Image window_icon(const Font* font, int size = kWindowIconSize);

// Gives the window the icon, drawn with the game's pixel font.
void apply_window_icon(App& app);

}  // namespace yt::game
