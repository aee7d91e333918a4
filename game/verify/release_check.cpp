/*
 * Looks up one named check, runs it and turns its result into printed lines and an exit status.
 * The fixed name list decides which names exist, while the registry holds the functions, so a
 * known name without a function is told apart from an unknown one. run_release_check catches what
 * a check throws and refuses a pass that lists nothing examined, so each outcome ends in one of
 * the four statuses.
 */
#include "game/verify/release_check.h"
#include "game/verify/bubble_checks.h"
#include "game/verify/checks_documents.h"
#include "game/verify/checks_playtest.h"
#include "game/verify/checks_input.h"
#include "game/verify/checks_story.h"
#include "game/verify/checks_voice.h"
#include "game/verify/dressing_checks.h"
#include "game/verify/guidance_checks.h"
#include "game/verify/readability_checks.h"
#include "game/verify/ui_checks.h"
#include "game/verify/world_checks.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

namespace yt::game::verify {

namespace {

// The size is written out: one name too many does not compile, while one too few would leave an
// empty name at the end. Change the number together with the list.
constexpr std::array<std::string_view, 23> kReleaseCheckNames = {
    "closure",    "additions", "paper",     "phone",         "keys",        "meal",          "voice",
    "face",       "comic",     "background", "room_note",    "ui",          "clicks",        "cinematic",
    "guidance",   "posters",   "bubble_anchor", "readability", "memory_intro", "look_inertia", "playtest_fixes",
    "title",      "mobile",
};

void print_lines(std::FILE* stream, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::fprintf(stream, "  - %s\n", line.c_str());
}

// printf's %s needs a terminated string, which a string_view does not promise.
std::string sv(std::string_view text) { return std::string(text); }

}  // namespace

CheckResult CheckResult::pass(std::vector<std::string> examined) {
  CheckResult result;
  result.outcome = Outcome::passed;
  result.examined = std::move(examined);
  return result;
}

CheckResult CheckResult::fail(std::vector<std::string> reasons) {
  CheckResult result;
  result.outcome = Outcome::failed;
  result.reasons = std::move(reasons);
  return result;
}

// An empty explanation is left out, so no blank bullet is printed.
CheckResult CheckResult::not_implemented(std::string why) {
  CheckResult result;
  result.outcome = Outcome::not_implemented;
  if (!why.empty()) result.reasons.push_back(std::move(why));
  return result;
}

// The span refers to the constant array and stays valid for the whole program.
std::span<const std::string_view> release_check_names() { return kReleaseCheckNames; }

bool is_release_check_name(std::string_view name) {
  return std::find(kReleaseCheckNames.begin(), kReleaseCheckNames.end(), name) != kReleaseCheckNames.end();
}

// Also refuses an empty function, which would throw when called. Registering a name again replaces
// its earlier function.
bool CheckRegistry::add(std::string_view name, CheckFunction check) {
  if (!is_release_check_name(name) || !check) return false;
  checks_.insert_or_assign(std::string(name), std::move(check));
  return true;
}

// The map's transparent comparison finds a string_view without building a string. The pointer
// leads into the registry and must not outlive it.
const CheckFunction* CheckRegistry::find(std::string_view name) const {
  const auto it = checks_.find(name);
  return it == checks_.end() ? nullptr : &it->second;
}

// The results of add are not looked at: a misspelt name here registers nothing, and its check then
// reports itself as not implemented, with exit status 77.
CheckRegistry standard_release_checks() {
  CheckRegistry registry;
  registry.add("face", check_face);
  registry.add("background", check_background);
  registry.add("room_note", check_room_note);
  registry.add("guidance", check_guidance);
  registry.add("mobile", check_mobile);
  registry.add("ui", check_ui);
  registry.add("comic", check_comic);
  registry.add("clicks", check_clicks);
  registry.add("bubble_anchor", check_bubble_anchor);
  registry.add("paper", check_paper);
  registry.add("phone", check_phone);
  registry.add("closure", check_closure);
  registry.add("keys", check_keys);
  registry.add("look_inertia", check_look_inertia);
  registry.add("meal", check_meal);
  registry.add("title", check_title);
  registry.add("voice", check_voice);
  registry.add("memory_intro", check_memory_intro);
  registry.add("cinematic", check_cinematic);
  registry.add("posters", check_posters);
  registry.add("additions", check_additions);
  registry.add("readability", check_readability);
  registry.add("playtest_fixes", check_playtest_fixes);
  return registry;
}

// The name is judged first, so an unknown one returns 2 before the RELEASE_VERIFY line is printed
// and before any window opens.
int run_release_check(std::string_view requested, const CheckRegistry& registry, const CheckContext& context,
                      std::FILE* out, std::FILE* err) {
  if (!is_release_check_name(requested)) {
    std::fprintf(err, "yetan: GAME_RELEASE_CHECK=\"%s\" is not a release check; the checks are:\n",
                 sv(requested).c_str());
    for (std::string_view name : kReleaseCheckNames) std::fprintf(err, "  %s\n", sv(name).c_str());
    return kUnknownCheck;
  }
  const std::string name(requested);
  std::fprintf(out, "RELEASE_VERIFY: %s\n", name.c_str());
  // Flushed now, so the name is already out if the check ends the process abruptly.
  std::fflush(out);

  const CheckFunction* check = registry.find(name);
  // This result stands when the registry has no function for the name.
  CheckResult result = CheckResult::not_implemented();
  if (check) {
    // An exception becomes a failure with its text as the reason; the second handler takes what
    // does not derive from std::exception.
    try {
      result = (*check)(context);
    } catch (const std::exception& e) {
      result = CheckResult::fail({std::string("the check stopped with an exception: ") + e.what()});
    } catch (...) {
      result = CheckResult::fail({"the check stopped with an unknown exception"});
    }
  }

  switch (result.outcome) {
    case CheckResult::Outcome::passed:
      // A check that returns pass with an empty list exits 1, so a check that skipped its work
      // cannot look successful.
      if (result.examined.empty()) {
        std::fprintf(err, "release check %s failed:\n  - it passed without examining anything\n", name.c_str());
        return kCheckFailed;
      }
      std::fprintf(out, "release check %s passed; examined:\n", name.c_str());
      print_lines(out, result.examined);
      return kCheckPassed;
    case CheckResult::Outcome::failed:
      std::fprintf(err, "release check %s failed:\n", name.c_str());
      if (result.reasons.empty()) result.reasons.push_back("no reason given");
      print_lines(err, result.reasons);
      return kCheckFailed;
    case CheckResult::Outcome::not_implemented:
      std::fprintf(err, "release check %s is not implemented yet\n", name.c_str());
      print_lines(err, result.reasons);
      return kCheckNotImplemented;
  }
  // Reached only if the outcome holds a value outside the enumeration; that counts as a failure.
  return kCheckFailed;
}

}  // namespace yt::game::verify
