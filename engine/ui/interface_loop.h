#pragma once
// The app's loop for an interface on its own (demo screens): each frame the tree is sized to
// the window, `update` runs, the tree is laid out and drawn over `clear`; input goes to the tree.
#include <functional>

#include "engine/math/color.h"
#include "engine/platform/app.h"

namespace yt {

class Node;
class UiTree;

int run_interface(App& app, Node& root, Color clear, const std::function<void(double dt, UiTree& tree)>& update = {});

}  // namespace yt
