#pragma once
// Room: the 3D world. Every time the story shows a scene the controller calls build(); the
// previous room is thrown away and a new one made: the study, an authored memory scene, or a
// generic box room. While building it fills `props` (item id -> pickable prop) and `actors`
// (speaker name -> figure), which point into the room and are valid until the next build.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "engine/scene/material.h"
#include "engine/scene/node3d.h"

namespace yt {
class GlyphSource;
class Label3D;
class MeshInstance3D;
}  // namespace yt

namespace yt::game {

using VisualFlags = std::map<std::string, bool>;

class Room : public Node3D {
 public:
  explicit Room(const ResourceRoots& roots = ResourceRoots::standard());
  ~Room() override;
  const char* type_name() const override { return "Room"; }

  // Builds scene `which` ("S00".."S06") with the visual flags and the current step id.
  void build(const std::string& which, const VisualFlags& flags, const std::string& context = {});

  std::map<std::string, Node3D*> props;
  std::map<std::string, Node3D*> actors;
  Node3D* room = nullptr;
  Node3D* memory_scene = nullptr;
  Node3D* scene_eye = nullptr;  // "Anchors/Eye" of an authored memory scene
  Node3D* study_visual = nullptr;
  std::string scene_id = "S00";
  bool newspaper_read = false;

  // The font 3D labels draw with (the game's pixel font).
  void set_glyph_source(std::shared_ptr<GlyphSource> font) { glyphs_ = std::move(font); }

  // --- figures and staged changes -----------------------------------------------------------
  void set_speaker(const std::string& speaker);  // empty: nobody speaks
  const std::string& speaker() const { return speaker_; }
  void set_borrow_pose(bool on);
  void stage_draw_cards(const std::string& stage);  // "shown" | "shuffle" | "dealt"
  void reveal_practice_card();
  void set_conversation_pair(bool on);
  // Four points of a figure's head (whole=false) or whole figure: top-left, bottom-left,
  // top-right, bottom-right; empty when the actor is missing or hidden.
  std::vector<glm::vec3> speech_bounds(const std::string& actor, bool whole = false) const;
  Label3D* find_label(const std::string& name) const;
  void process(double dt) override;

  // --- makers shared with the builders ------------------------------------------------------
  std::shared_ptr<StandardMaterial> flat(Color color);
  MeshInstance3D* box(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material);
  MeshInstance3D* cylinder(Node3D* parent, glm::vec3 position, float radius, float height,
                           std::shared_ptr<Material> material);
  MeshInstance3D* sphere(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material);
  Node3D* chair(Node3D* parent, glm::vec3 position, float yaw);
  Node3D* person(const std::string& name, glm::vec3 position, Color shirt, bool standing, float yaw = 0.0f);
  Node3D* prop(const std::string& id, glm::vec3 position, const std::string& kind, bool alternate = false);
  Label3D* label(Node3D* parent, const std::string& name, glm::vec3 position, int font_size, float pixel_size,
                 Color color, const std::string& text, bool billboard);

  std::shared_ptr<StandardMaterial> wood;

 private:
  void build_generic_room();
  void build_study(const VisualFlags& flags, const std::string& step);
  void populate_memory(const std::string& which, const std::string& step);

  const ResourceRoots& roots_;
  std::map<std::string, std::shared_ptr<StandardMaterial>> materials_;
  std::shared_ptr<GlyphSource> glyphs_;
  std::string speaker_;
  bool conversation_pair_ = false;
  double time_ = 0.0;
};

}  // namespace yt::game
