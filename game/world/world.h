#pragma once
// Room: the 3D world. The controller creates one Room, puts it inside its off-screen view and
// then, every time the story shows a scene (start-up, memory entry, return, a change of the
// visual flags), calls
//
//   room.build(scene_id, visual_flags, step_id);   // throws the previous room away
//   room.set_conversation_pair(conversation_pair); // the study's two friends face each other
//
// and configures its camera: with `scene_eye` set it takes that node's global transform and its
// metadata "fov_degrees" (48 when absent); otherwise its per-scene defaults. After a build
// `props` (item id -> pickable prop), `actors` (speaker name -> figure), `room`, `scene_id`,
// `study_visual`, `memory_scene` and `scene_eye` describe the new room; the pointers are valid
// until the next build. Picking casts a ray into `room` and reads the collider's "item_id".
//
// Every frame the controller calls `process(dt)` (or the tree's process) so that primitive
// figures breathe; `set_speaker` marks who speaks the current line (empty: nobody).
// 3D labels draw with the game's pixel font; `set_glyph_source` (before a build) replaces it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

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

class StudyVisual;
class ModelCache;
class ShaderCache;
using VisualFlags = std::map<std::string, bool>;

// True when `flags` holds `key` set to true.
bool flag_on(const VisualFlags& flags, const std::string& key);

class Room : public Node3D {
 public:
  // Skin and ink colours of the primitive figures and small props.
  static inline const Color SKIN = Color::hex("bc9273");
  static inline const Color INK = Color::hex("24333b");
  static Color cream() { return Color::hex("e2d9ba"); }
  // The figure of 苏晴 reaching for the borrowed cup; the speaking mouth keys its frames by it.
  static constexpr const char* SU_CUP_HELD = "assets/su_cup_hold_v1/closed.png";
  static constexpr const char* CHARACTER_INDEX = "data/character-index.json";
  static constexpr const char* BORROW_NOTE_MODEL = "assets/paper_geometry_blender_v1/S01_BorrowNote.glb";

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
  StudyVisual* study_visual = nullptr;
  nlohmann::json character_data = nlohmann::json::object();  // data/character-index.json
  std::string scene_id = "S00";
  std::string step_id;  // the step the current room was built for
  bool newspaper_read = false;

  const ResourceRoots& roots() const { return roots_; }
  // Models installed by the builders, loaded once for the whole run.
  ModelCache& models() { return *models_; }
  // Shaders of the dressing passes, loaded once for the whole run.
  ShaderCache& shaders() { return *shaders_; }

  // The font 3D labels draw with (the game's pixel font).
  void set_glyph_source(std::shared_ptr<GlyphSource> font) { glyphs_ = std::move(font); }
  const std::shared_ptr<GlyphSource>& glyph_source() const { return glyphs_; }

  // --- figures and staged changes -----------------------------------------------------------
  // Every actor's "speaking" = (its name equals `speaker`); empty clears all.
  void set_speaker(const std::string& speaker);
  const std::string& speaker() const { return speaker_; }
  // 苏晴 in S01 between her seated figure and the figure reaching for the cup.
  void set_borrow_pose(bool reaching);
  void stage_draw_cards(const std::string& stage);  // "shown" | "shuffle" | "dealt"
  void reveal_practice_card();
  // The study's two friends face each other (true) or the player; nothing outside the study.
  void set_conversation_pair(bool on);
  bool conversation_pair() const { return conversation_pair_; }
  // Four points of a figure's head area (whole=false) or whole figure, in the order top-left,
  // bottom-left, top-right, bottom-right; empty when the actor is missing, hidden or has no
  // painted image.
  std::vector<glm::vec3> speech_bounds(const std::string& actor, bool whole = false) const;
  Label3D* find_label(const std::string& name) const;
  // Advances the figure animation: primitive figures breathe and sway while speaking.
  void animate(double dt);
  void process(double dt) override { animate(dt); }

  // --- makers shared with the builders ------------------------------------------------------
  // One flat material per colour, shared: changing one changes every surface using it.
  std::shared_ptr<StandardMaterial> flat(Color color);
  MeshInstance3D* box(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material);
  MeshInstance3D* cylinder(Node3D* parent, glm::vec3 position, float radius, float height,
                           std::shared_ptr<Material> material);
  MeshInstance3D* sphere(Node3D* parent, glm::vec3 position, glm::vec3 size, std::shared_ptr<Material> material);
  Node3D* chair(Node3D* parent, glm::vec3 position, float yaw);
  // A primitive figure under `room`, stored in `actors`; seated figures in a generic room get
  // a chair of their own.
  Node3D* person(const std::string& name, glm::vec3 position, Color shirt, bool seated = true);
  // A pickable placeholder prop of `kind` under `room`, stored in `props` under `id`, with a
  // collider carrying "item_id".
  Node3D* prop(const std::string& id, glm::vec3 position, const std::string& kind, bool alternate = false);
  Label3D* label(Node3D* parent, const std::string& name, glm::vec3 position, int font_size, float pixel_size,
                 Color color, const std::string& text, bool billboard);

  std::shared_ptr<StandardMaterial> wood;

 private:
  void build_generic_room();
  void build_study(const VisualFlags& flags);
  void populate_memory(const std::string& which, const std::string& step, bool authored);
  void add_borrow_note();
  void add_selection_label();
  void add_opened_snack();
  void add_practice_record(Node3D* paper, bool alternate);
  void connect_watch_to_wrist();
  void held_controller(const std::string& id, const std::string& owner);

  const ResourceRoots& roots_;
  std::unique_ptr<ModelCache> models_;
  std::unique_ptr<ShaderCache> shaders_;
  std::map<std::string, std::shared_ptr<StandardMaterial>> materials_;
  std::shared_ptr<GlyphSource> glyphs_;
  std::string speaker_;
  bool conversation_pair_ = false;
  double time_ = 0.0;
};

// The practice record that the `paper` prop shows: the texts of every label under it, joined
// with blank lines (the reader shows it when the paper is clicked in S02).
std::string practice_record_text(const Node& paper);

}  // namespace yt::game
