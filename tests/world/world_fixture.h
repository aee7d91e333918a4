#pragma once
// A world built from the real content (generated root first, then the source tree), with no
// window: building, tables, colliders and ray casts need no GL.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/scene/camera3d.h"
#include "game/world/world.h"

namespace yt::test {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { world = std::make_unique<game::Room>(ResourceRoots::standard()); }

  // A world that finds only the generated content: memories have no authored scene and are
  // built as the generic fallback rooms with primitive figures.
  void use_generic_rooms() {
    static const ResourceRoots generated_only({std::filesystem::path(YETAN_GEN_ROOT)});
    world = std::make_unique<game::Room>(generated_only);
  }

  game::VisualFlags flags(std::initializer_list<const char*> on) {
    game::VisualFlags f;
    for (const char* k : on) f[k] = true;
    return f;
  }

  // The camera as the game sets it up for `scene` (the study eye or the scene defaults).
  Camera3D& camera_for(const std::string& scene) {
    camera = std::make_unique<Camera3D>("Camera");
    camera->viewport_size = {1280, 800};
    glm::vec3 position(0, 1.48f, 3.0f);
    glm::vec3 rotation(scene == "S02" ? -18.0f : -12.0f, 0, 0);
    float fov = 67.0f;
    if (scene == "S00") position.z = 1.85f, fov = 48.0f, rotation.x = -14.5f;
    if (scene == "S03") position.y = 1.65f;
    camera->set_position(position);
    camera->set_rotation_degrees(rotation);
    camera->fov_degrees = fov;
    if (world->scene_eye) camera->set_global_transform(world->scene_eye->global_transform());
    return *camera;
  }

  std::unique_ptr<game::Room> world;
  std::unique_ptr<Camera3D> camera;
};

}  // namespace yt::test
