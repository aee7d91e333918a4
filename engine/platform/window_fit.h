#pragma once
// The size a window opens at on the player's display. A laptop screen of 1366 × 768 holds
// no 1280 × 800 window: such a window would open with its bottom (the interface's footer and
// buttons) under the task bar, so it is shrunk, keeping its shape, to what the display offers.

namespace yt {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The smallest window the interface is laid out for: below it the pause menu and the reader
// no longer fit.
inline constexpr WindowSize kMinimumWindow{1024, 680};

// `wanted` when it fits into `usable` (the display less its task bars) with `frame_height`
// pixels left for the window's title bar; otherwise the same shape scaled down to fit. An
// empty `usable` (the display is not known) keeps `wanted`.
WindowSize fit_window_size(WindowSize wanted, WindowSize usable, int frame_height);

// The smallest size the player may drag the window to: kMinimumWindow, or the window's own
// size when it opened smaller than that.
WindowSize minimum_window_size(WindowSize opened);

}  // namespace yt
