#pragma once
// StudyVisual: the study (scene S00), the hub of the game. Builds the room from its authored
// parts (room shell, night exterior, table set) under assets/study_visual/, seats 韩暮 across
// the table and 郑绮 beside him once she has arrived, and keeps the figures, the practice
// papers and the meal in step with the visual flags.
//
// The world creates it for every study build (Room::build("S00", ...)); the controller reaches
// it through the world: Room::set_conversation_pair after every build and whenever a staged
// line starts or ends a conversation between the two friends.
#include <map>
#include <memory>
#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/scene/material.h"
#include "engine/scene/node3d.h"
#include "game/world/character_visual.h"

namespace yt {
class Sprite3D;
class Label3D;
class ResourceRoots;
class GlyphSource;
class MeshInstance3D;
}  // namespace yt

namespace yt::game {

class ModelCache;

using VisualFlags = std::map<std::string, bool>;

class StudyVisual : public Node3D {
 public:
  static constexpr const char* ROOT = "assets/study_visual/";
  static constexpr glm::vec3 EYE{0.0f, 1.48f, 1.85f};
  static constexpr glm::vec3 HAN_SEAT{-0.6f, 0.0f, -1.0f};
  static constexpr glm::vec3 ZHENG_SEAT{1.15f, 0.0f, -1.0f};
  static constexpr glm::vec3 HAN_BESIDE{-1.85f, 0.0f, 1.0f};
  static constexpr float HAN_BESIDE_YAW = 55.0f;
  static constexpr glm::vec3 ZHENG_STANDING_OFFSET{0.35f, 0.0f, -0.2f};
  static constexpr float TABLE_SET_HEIGHT = 0.83f;
  static constexpr float HAN_FRONT_PIXEL_SIZE = (1.57f * 1.15f * 1.25f) / 1329.0f;
  static constexpr float HAN_INWARD_PIXEL_SIZE = 0.00169307948090136f;
  static constexpr float ZHENG_FRONT_PIXEL_SIZE = 0.00162001664284617f;
  static constexpr float ZHENG_INWARD_PIXEL_SIZE = 0.00161533453501761f;

  StudyVisual(const ResourceRoots& roots, ModelCache& models, std::shared_ptr<GlyphSource> font);
  const char* type_name() const override { return "StudyVisual"; }

  // Builds everything, ending with set_flags of an empty map.
  void build();
  void set_flags(const VisualFlags& flags);
  void set_conversation_pair(bool value);
  void set_cards_open(bool value);

  std::map<std::string, Node3D*> actors;        // "韩暮", "郑绮"
  std::map<std::string, Node3D*> visual_props;  // cards, paper, phone, photo, cup
  nlohmann::json character_data = nlohmann::json::object();  // "present" of the index
  Node3D* room_shell = nullptr;
  Node3D* table_props = nullptr;
  Node3D* meal = nullptr;

  // The built-in figure image of a friend and pose ("front" or "inward").
  static FigureEntry built_in_figure(const std::string& name, const std::string& pose);

 private:
  struct Figure {
    Node3D* actor = nullptr;
    Node3D* chair = nullptr;
    Sprite3D* quad = nullptr;
    glm::vec3 seat{0.0f};
    float seat_top = 0.45f;
  };

  Node3D* load_part(const std::string& path);
  void build_room_shell();
  void build_lighting();
  Figure build_figure(const std::string& speaker, const std::string& node_name, glm::vec3 seat,
                      const std::string& chair_path);
  void build_table_set();
  void add_collider(Node3D* prop, const std::string& item_id, glm::vec3 size, glm::vec3 centre);
  void build_call_status();
  void build_photo();
  void build_cup();
  void build_meal();
  void pose_figure(const std::string& speaker, Figure& figure, bool standing);
  std::shared_ptr<StandardMaterial> plain(Color color) const;
  Node3D* generic_shell();

  const ResourceRoots& roots_;
  ModelCache& models_;
  std::shared_ptr<GlyphSource> font_;
  std::map<std::string, Figure> figures_;
  bool inward_ = false;
  bool beside_ = false;
  bool standing_ = false;
};

}  // namespace yt::game
