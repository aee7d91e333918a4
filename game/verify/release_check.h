#pragma once
// The release self-checks: `yetan --verify-release` with GAME_RELEASE_CHECK=<name> runs one
// end-to-end check of the real game instead of the game, and exits
//   0  passed (it examined something real and found it right),
//   1  failed (with its reasons on stderr),
//   77 not implemented yet (CTest reports a skip, never a pass),
//   2  the name is not one of the checks (the list is printed).
//
// Adding a check: write `CheckResult check_<name>(const CheckContext&)` in game/verify/ and
// register it in `standard_release_checks()` (release_check.cpp). A check drives the game in
// fixed-step mode (context.app has fixed_dt set) and reports what it examined.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/app.h"

namespace yt {
class ResourceRoots;
}

namespace yt::game::verify {

// Exit statuses of the release self-check mode.
inline constexpr int kCheckPassed = 0;
inline constexpr int kCheckFailed = 1;
inline constexpr int kUnknownCheck = 2;
inline constexpr int kCheckNotImplemented = 77;

// What a check needs to drive the real game.
struct CheckContext {
  const ResourceRoots* roots = nullptr;  // where the game's data and assets are read
  AppOptions app;                        // window options; fixed-step by default
  std::filesystem::path user_data_dir;   // where the checkpoint lives for this run
  bool new_game = false;                 // "--new-game" was given as well
};

struct CheckResult {
  enum class Outcome { passed, failed, not_implemented };
  Outcome outcome = Outcome::not_implemented;
  std::vector<std::string> examined;  // passed: what was looked at and found right
  std::vector<std::string> reasons;   // failed / not implemented: why

  // A pass names what it examined; a pass that examined nothing is reported as a failure.
  static CheckResult pass(std::vector<std::string> examined);
  static CheckResult fail(std::vector<std::string> reasons);
  static CheckResult not_implemented(std::string why = {});
};

using CheckFunction = std::function<CheckResult(const CheckContext&)>;

// The names of the release checks, in their fixed order.
std::span<const std::string_view> release_check_names();
bool is_release_check_name(std::string_view name);

// Name -> check. Only the fixed names can be registered; a name without a function is a check
// that is not implemented yet.
class CheckRegistry {
 public:
  // False (and nothing registered) for a name that is not a release check.
  bool add(std::string_view name, CheckFunction check);
  // The check registered under `name`, or null.
  const CheckFunction* find(std::string_view name) const;

 private:
  std::map<std::string, CheckFunction, std::less<>> checks_;
};

// Every check written so far, registered under its name.
CheckRegistry standard_release_checks();

// Runs the check named `requested` (the value of GAME_RELEASE_CHECK) and returns the exit
// status above. Prints "RELEASE_VERIFY: <name>" on `out` before running it; reasons, the
// outcome and the list of names for an unknown name go to `err`. A check that throws fails.
int run_release_check(std::string_view requested, const CheckRegistry& registry, const CheckContext& context,
                      std::FILE* out, std::FILE* err);

}  // namespace yt::game::verify
