// The release self-check mode: names, registration and the exit statuses CTest relies on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "engine/core/resources.h"
#include "game/verify/release_check.h"

namespace yt::game::verify {
namespace {

using testing::HasSubstr;

// Captures what a run prints on its two streams.
struct CheckRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads back everything written to the stream and closes it, so the caller must not use the
// pointer afterwards. The rewind is needed because the position stands at the end after writing.
std::string drain(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// Each run gets two fresh temporary files, so the tests can tell what went to which stream and
// nothing carries over between runs. The context is a default one.
CheckRun run(std::string_view name, const CheckRegistry& registry) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CheckRun r;
  r.status = run_release_check(name, registry, CheckContext{}, out, err);
  r.out = drain(out);
  r.err = drain(err);
  return r;
}

TEST(ReleaseChecks, NamesMatchTheCTestEntries) {
  std::string cmake;
  ASSERT_TRUE(read_file(std::string(YETAN_SOURCE_ROOT) + "/tests/CMakeLists.txt", &cmake));
  std::smatch block;
  // Captures what stands between the variable name and the first closing parenthesis. The class
  // [^)] also matches line breaks, so the list may span several lines.
  ASSERT_TRUE(std::regex_search(cmake, block, std::regex(R"(set\(YETAN_RELEASE_CHECKS([^)]*)\))")));
  std::istringstream words(block[1].str());
  std::vector<std::string> listed;
  for (std::string w; words >> w;) listed.push_back(w);
  const auto names = release_check_names();
  // Comparing vectors makes the order count too: adding, removing or moving a check has to be done
  // in both places, and the number below changed with it.
  EXPECT_EQ(listed, std::vector<std::string>(names.begin(), names.end()));
  EXPECT_EQ(names.size(), 23u);
}

TEST(ReleaseChecks, UnknownNameListsTheChecks) {
  // Lookup is exact: an empty name, another letter case or a trailing space is not a check.
  for (const char* name : {"", "Closure", "closure ", "nothing"}) {
    const CheckRun r = run(name, CheckRegistry{});
    EXPECT_EQ(r.status, kUnknownCheck) << name;
    EXPECT_EQ(r.out, "") << "no RELEASE_VERIFY line for a name that is not a check";
    for (std::string_view check : release_check_names()) EXPECT_THAT(r.err, HasSubstr("  " + std::string(check) + "\n"));
  }
}

// A known name without a registered function still prints its RELEASE_VERIFY line, unlike an
// unknown name, and gets a status of its own.
TEST(ReleaseChecks, UnregisteredCheckIsNotImplemented) {
  const CheckRun r = run("closure", CheckRegistry{});
  EXPECT_EQ(r.status, kCheckNotImplemented);
  EXPECT_EQ(r.out, "RELEASE_VERIFY: closure\n");
  EXPECT_THAT(r.err, HasSubstr("not implemented"));
}

TEST(ReleaseChecks, OutcomesGiveTheirStatus) {
  CheckRegistry registry;
  ASSERT_TRUE(registry.add("paper", [](const CheckContext&) { return CheckResult::pass({"the practice sheet"}); }));
  ASSERT_TRUE(registry.add("phone", [](const CheckContext&) { return CheckResult::fail({"no phone screen", "no tabs"}); }));
  ASSERT_TRUE(registry.add("keys", [](const CheckContext&) { return CheckResult::pass({}); }));
  // An exception thrown by a check must come out as a failure carrying its message, not end the
  // program.
  ASSERT_TRUE(registry.add("meal", [](const CheckContext&) -> CheckResult { throw std::runtime_error("no table"); }));
  ASSERT_TRUE(registry.add("voice", [](const CheckContext&) { return CheckResult::not_implemented("waits for voices"); }));
  // Only listed names can be registered. The rejected add must also leave nothing behind for
  // find().
  EXPECT_FALSE(registry.add("everything", [](const CheckContext&) { return CheckResult::pass({"x"}); }));
  EXPECT_EQ(registry.find("everything"), nullptr);

  CheckRun r = run("paper", registry);
  EXPECT_EQ(r.status, kCheckPassed);
  EXPECT_THAT(r.out, testing::StartsWith("RELEASE_VERIFY: paper\n"));
  EXPECT_THAT(r.out, HasSubstr("the practice sheet"));

  r = run("phone", registry);
  EXPECT_EQ(r.status, kCheckFailed);
  EXPECT_THAT(r.err, HasSubstr("no phone screen"));
  EXPECT_THAT(r.err, HasSubstr("no tabs"));

  r = run("keys", registry);
  EXPECT_EQ(r.status, kCheckFailed) << "a pass must have examined something";
  EXPECT_THAT(r.err, HasSubstr("without examining anything"));

  r = run("meal", registry);
  EXPECT_EQ(r.status, kCheckFailed);
  EXPECT_THAT(r.err, HasSubstr("no table"));

  r = run("voice", registry);
  EXPECT_EQ(r.status, kCheckNotImplemented);
  EXPECT_THAT(r.err, HasSubstr("waits for voices"));
}

TEST(ReleaseChecks, TheCheckReceivesTheContext) {
  CheckRegistry registry;
  registry.add("title", [](const CheckContext& c) {
    return c.app.fixed_dt > 0 ? CheckResult::pass({"fixed step"}) : CheckResult::fail({"not fixed-step"});
  });
  CheckContext context;
  context.app.fixed_dt = 1.0 / 60.0;
  // Calls the runner directly because run() passes a default context, while this check passes only
  // if the 1/60 step set above reaches it.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(run_release_check("title", registry, context, out, err), kCheckPassed);
  std::fclose(out);
  std::fclose(err);
}

}  // namespace
}  // namespace yt::game::verify
