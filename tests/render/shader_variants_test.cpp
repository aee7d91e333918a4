// Every surface shader variant a material and a view can ask for compiles and links: a
// variant that fails shows as nothing (or magenta) only in the one room that needs it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/render/gl_handles.h"
#include "engine/render/shaders3d.h"
#include "tests/support/headless.h"

namespace {

using namespace yt::shaders3d;

TEST(ShaderVariants, EveryCombinationOfSurfaceFeaturesLinks) {
  auto app = yt::test::open_headless_app(64, 40);
  ASSERT_TRUE(app);
  // Material features crossed with the view's shadow slots and the two lighting paths.
  const std::uint32_t materials[] = {0u,
                                     kTexture,
                                     kVertexColor | kAlphaScissor,
                                     kTexture | kEmission | kEmissionTexture,
                                     kLit,
                                     kLit | kSpecular | kToneFilmic,
                                     kLit | kTexture | kAlphaScissor | kToneAces,
                                     kLit | kVertexColor | kEmission | kToneReinhard,
                                     kLit | kVertexLighting,
                                     kLit | kVertexLighting | kTexture | kToneFilmic,
                                     kLit | kVertexLighting | kVertexColor | kAlphaScissor | kEmission,
                                     kLit | kVertexLighting | kSpecular | kVertexColor | kEmission | kToneFilmic};
  const std::uint32_t shadows[] = {0u,
                                   kShadow2D0,
                                   kShadow2D1,
                                   kShadowCube0,
                                   kShadowCube1,
                                   kShadow2D0 | kShadowCube0,
                                   kShadow2D0 | kShadow2D1 | kShadowCube0 | kShadowCube1};
  for (std::uint32_t m : materials) {
    for (std::uint32_t s : shadows) {
      // Light counts: none; one of each kind; omni lights only; the most, of every kind.
      for (const auto& [lights, directional, spot] : {std::tuple{0, 0, 0}, std::tuple{3, 1, 1}, std::tuple{2, 0, 0},
                                                      std::tuple{8, 2, 2}}) {
        const std::uint32_t kinds = light_count_feature(lights) | light_kinds_feature(directional, spot);
        const std::uint32_t f = m | ((m & kLit) ? s | kinds : 0u);
        std::string error;
        const yt::gl::Program p = yt::gl::make_program(surface_vertex(f), surface_fragment(f), &error);
        EXPECT_TRUE(p) << "features 0x" << std::hex << f << ": " << error;
      }
    }
  }
}

}  // namespace
