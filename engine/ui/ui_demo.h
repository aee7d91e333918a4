#pragma once
// A demo screen of the interface toolkit: panels, labels in Chinese at several sizes, buttons,
// a slider, a check button and a scroll area. `yetan --demo ui` shows it.
#include <memory>
#include <string>

#include "engine/platform/app.h"

namespace yt {

class Control;
class Font;

std::unique_ptr<Control> build_ui_demo(std::shared_ptr<Font> font);
// Runs the demo in the app's window until it closes; returns the exit status.
int run_ui_demo(App& app, std::shared_ptr<Font> font);

}  // namespace yt
