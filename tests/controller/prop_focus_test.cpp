// Stepping through the props in view without a mouse.
#include <gtest/gtest.h>

#include "game/controller/prop_focus.h"

namespace yt::game {
namespace {

TEST(PropFocus, StepsOutwardFromTheCentreAndWrapsBothWays) {
  const glm::vec2 centre(640, 400);
  // Photo lies about 14 pixels from the centre, case and cup both about 261, phone about 394.
  // Sorting the tie by id keeps the stepping order independent of the order the props are listed
  // in.
  const auto order = order_from_centre({{"cup", {900, 420}}, {"photo", {650, 390}}, {"phone", {300, 600}},
                                        {"case", {640 + 260, 400 - 20}}},  // as far as the cup: the id decides
                                       centre);
  std::vector<std::string> ids;
  for (const auto& p : order) ids.push_back(p.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"photo", "case", "cup", "phone"}));
  struct Row {
    const char* current;
    bool forward;
    const char* next;
  };
  // An empty id means no focus yet: forward enters at the nearest prop, back at the furthest. An
  // id that has left the view starts again from the nearest.
  for (const Row& r : {Row{"", true, "photo"}, Row{"", false, "phone"}, Row{"photo", true, "case"},
                       Row{"phone", true, "photo"}, Row{"photo", false, "phone"}, Row{"gone", true, "photo"}}) {
    SCOPED_TRACE(std::string(r.current) + (r.forward ? " forward" : " back"));
    EXPECT_EQ(step_prop(order, r.current, r.forward), r.next);
  }
  // With no props in view the answer is an empty id, even when a current one is given.
  EXPECT_EQ(step_prop({}, "cup", true), "");
}

}  // namespace
}  // namespace yt::game
