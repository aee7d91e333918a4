// The hotel's accessory scenes borrow their parts from the generated accessory models: a part
// whose model or node name is wrong would load as a magenta stand-in box.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/resources.h"
#include "engine/scene/mesh.h"
#include "engine/scene/scene_file.h"
#include "engine/scene/visual_instance.h"

namespace yt::test {
namespace {

class HotelAccessory : public ::testing::TestWithParam<const char*> {};

TEST_P(HotelAccessory, EveryPartIsAModelPart) {
  const std::string path = std::string("assets/memories/accessories/") + GetParam();
  std::string error;
  std::unique_ptr<Node> scene = load_scene(path, ResourceRoots::standard(), &error);
  ASSERT_NE(scene, nullptr) << error;
  int parts = 0;
  scene->visit([&](Node& n) {
    auto* mesh = dynamic_cast<MeshInstance3D*>(&n);
    if (!mesh || n.name() == "CardSlotLight") return;  // the lit dot is a plain emissive box
    ++parts;
    ASSERT_NE(mesh->mesh, nullptr) << n.name();
    EXPECT_EQ(mesh->mesh->source, "assets/memories/accessories/models/" + std::string(GetParam()) + ".glb") << n.name();
  });
  EXPECT_GT(parts, 3);
}

INSTANTIATE_TEST_SUITE_P(Hotel, HotelAccessory,
                         ::testing::Values("bedside-rug-v2", "doorframe-finish-v2", "door-leaf-hardware-v2"));

}  // namespace
}  // namespace yt::test
