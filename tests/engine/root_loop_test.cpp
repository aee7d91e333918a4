/*
 * Tests the loop that makes an application root, updates and draws it, and replaces it when a
 * reload is requested. The test root writes its creation, drawing and destruction to a journal
 * that outlives it, so the order across two roots can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/root_loop.h"
#include "tests/support/harness.h"

namespace yt {
namespace {

struct Journal {
  std::vector<std::string> entries;
  int made = 0;
};

class CountingRoot : public AppRoot {
 public:
  // The id comes from a counter in the journal, so the second root knows that it is the second.
  CountingRoot(App& app, Journal& j) : app_(app), j_(j), id_(++j.made) { j_.entries.push_back("make " + std::to_string(id_)); }
  ~CountingRoot() override { j_.entries.push_back("destroy " + std::to_string(id_)); }
  void update(double) override {
    ++frames_;
    // The frame that asks for a reload or for quitting is still drawn, hence two draws for root 1
    // and three for root 2.
    if (id_ == 1 && frames_ == 2) app_.request_reload();  // "new game"
    if (id_ == 2 && frames_ == 3) app_.quit(7);
  }
  void draw() override { j_.entries.push_back("draw " + std::to_string(id_)); }

 private:
  App& app_;
  Journal& j_;
  int id_;
  int frames_ = 0;
};

TEST(RootLoop, AReloadDestroysTheRootBeforeMakingItAgain) {
  test::Harness h(64, 64);
  ASSERT_TRUE(h.ok());
  Journal j;
  const int status = run_root(h.app(), [&](App& app) { return std::make_unique<CountingRoot>(app, j); });
  EXPECT_EQ(status, 7);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"make 1", "draw 1", "draw 1", "destroy 1", "make 2", "draw 2",
                                                 "draw 2", "draw 2", "destroy 2"}));
}

TEST(RootLoop, ARootThatCannotBeMadeEndsTheLoop) {
  test::Harness h(64, 64);
  ASSERT_TRUE(h.ok());
  // A null root gives status 1 without a frame being run.
  EXPECT_EQ(run_root(h.app(), [](App&) { return std::unique_ptr<AppRoot>(); }), 1);
}

}  // namespace
}  // namespace yt
