#pragma once
// Room patterns: one or two surfaces per scene get a pattern drawn in their own surface shader
// from the mesh's local box (hairline cracks on a table top, the panels of a door or cabinet
// front, woven bands on a sofa back or blanket). No images or geometry are added. All or
// nothing: every target's material is prepared before any node changes, and one missing or
// unsupported target leaves the scene untouched.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/variant.h"
#include "engine/scene/material.h"

namespace yt::game {

class Room;
class ShaderCache;

namespace RoomPatterns {

struct Target {
  std::string path;
  int axis;  // 0: faces looking up or down (x, z); 1: faces looking forward or back (x, y)
  int kind;  // 0 crack, 1 panels, 2 cross bands, other: two lengthwise bands
  std::string description;
};
std::vector<Target> targets(const std::string& scene_id);

// The shader source with the pattern added; empty when the source has no vertex or no
// fragment entry.
std::string patterned_source(const std::string& source);

// Runs on `root` (the study's room shell or the memory scene) and stores its state and audit
// there as "room_patterns_v1"; a root that holds it already returns the stored audit.
Variant apply(Node* root, const std::string& scene_id, ShaderCache& shaders);
Variant apply(Room& world);
// Puts back the overrides the pass replaced on `root` and removes its stored state; nothing
// happens on a root it never patterned.
void revert(Node* root);
void revert(Room& world);

}  // namespace RoomPatterns
}  // namespace yt::game
