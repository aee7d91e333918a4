// yetan: the game's entry point. Parses the command line, opens the window and runs the game.
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scratch_user_folders.h"
#include "engine/platform/app.h"
#include "game/controller/run_game.h"
#include "game/demo/audio_demo.h"
#include "game/demo/demo_3d.h"
#include "game/demo/documents_demo.h"
#include "game/demo/hud_demo.h"
#include "game/demo/ui_demo.h"
#include "game/demo/world_demo.h"
#include "game/hud/window_icon.h"
#include "game/settings/player_settings.h"
#include "game/story/story_data.h"
#include "game/verify/release_check.h"

namespace {

// Collects the command line in an Arguments record, then main takes one route: usage or version
// text, a release check, a single demo or the game. Parsing finishes before anything is acted on,
// and the routes that need no window here are settled before App::open is called. Settings are
// loaded just for the full game, and can change the window size before opening and the fullscreen
// state after it. Exit code 2 means a bad command line or absent story data, and 1 means the
// window did not open; otherwise the code comes from the chosen route.
constexpr const char* kUsage =
    "usage: yetan [options]\n"
    "  --new-game          start with the opening even when a checkpoint exists\n"
    "  --verify-release    run the release self-check named by GAME_RELEASE_CHECK\n"
    "  --screenshot FILE   write the window to FILE (PNG) after --frames frames and exit\n"
    "  --frames N          frames to run before the screenshot (default 1)\n"
    "  --fixed-dt SECONDS  advance the game clock by a fixed step every frame\n"
    "  --window-size WxH   open the window at this size (default 1280x800)\n"
    "  --demo NAME         show one engine module alone: audio, 3d, ui, world, documents, hud\n"
    "  --demo world [S00|S01..] [step=P04] [flags=a,b] [pair=1] [yaw=D] [pitch=D]\n"
    "              [cards=shown|shuffle|dealt] [reveal=1]\n"
    "                      the 3D world of one scene, with the game's camera\n"
    "  --demo documents [ID]  the document reader with one document or the phone\n"
    "  --demo hud [menu|memory]  the interface over a dark background; the pause menu; a memory's look\n"
    "  --play FILE         with --demo audio: play this WAV file instead of the chime\n"
    "  --version           print the version\n"
    "  --help              show this text\n";

struct Arguments {
  bool new_game = false;
  bool verify_release = false;
  bool help = false;
  bool version = false;
  // Width and height always hold some value, so this flag is what tells a size that was asked for
  // from the default one.
  bool window_size_given = false;
  std::string demo;
  // Stays empty when no word follows the documents or hud demo name.
  std::string demo_item;
  std::string play_file;
  std::vector<std::string> demo_args;  // words after "--demo world"
  yt::AppOptions app;
};

// Accepts the text only when strtod uses all of it: "0.5" passes, while "0.5s" stops at the s and
// fails. On failure *out is left alone. Ranges are the caller's job.
bool parse_number(std::string_view text, double* out) {
  char* end = nullptr;
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  const std::string s(text);
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0') return false;
  *out = v;
  return true;
}

// Returns false (after printing why) when the command line is not understood.
bool parse_arguments(int argc, char** argv, Arguments* args) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not read it
    // again as an option. Whatever follows is taken, even a word with dashes: "--play --help"
    // names a file called --help.
    auto value = [&](std::string_view* out) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "yetan: %.*s needs a value\n", static_cast<int>(a.size()), a.data());
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string_view v;
    double number = 0;
    if (a == "--new-game") {
      args->new_game = true;
    } else if (a == "--verify-release") {
      args->verify_release = true;
    } else if (a == "--help" || a == "-h") {
      args->help = true;
    } else if (a == "--version") {
      args->version = true;
    } else if (a == "--demo") {
      if (!value(&v)) return false;
      args->demo = std::string(v);
      // Each name accepted here needs its own branch at the end of main; a name without one would
      // fall through and start the full game.
      if (args->demo != "audio" && args->demo != "3d" && args->demo != "ui" && args->demo != "world" &&
          args->demo != "documents" && args->demo != "hud") {
        std::fprintf(stderr, "yetan: no demo named %s\n", args->demo.c_str());
        return false;
      }
      // Takes words up to the next one that starts with two dashes. A single dash does not stop
      // it: "S00 yaw=20 --frames 5" gives two words, then --frames is parsed as usual.
      if (args->demo == "world")
        while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") args->demo_args.emplace_back(argv[++i]);
      // At most one word is taken, and any leading dash rules it out, so "--demo hud -h" still
      // reaches the help option.
      if ((args->demo == "documents" || args->demo == "hud") && i + 1 < argc && argv[i + 1][0] != '-')
        args->demo_item = argv[++i];
    } else if (a == "--play") {
      if (!value(&v)) return false;
      args->play_file = std::string(v);
    } else if (a == "--screenshot") {
      if (!value(&v)) return false;
      args->app.screenshot_path = std::string(v);
    } else if (a == "--frames") {
      if (!value(&v)) return false;
      if (!parse_number(v, &number) || number < 1 || number > 1e7) {
        std::fprintf(stderr, "yetan: --frames needs a whole number of frames\n");
        return false;
      }
      args->app.screenshot_frames = static_cast<int>(number);
    } else if (a == "--fixed-dt") {
      if (!value(&v)) return false;
      // The range test is negated on purpose: strtod also reads "nan", which fails both
      // comparisons and is therefore refused.
      if (!parse_number(v, &number) || !(number > 0 && number <= 1.0)) {
        std::fprintf(stderr, "yetan: --fixed-dt needs seconds between 0 and 1\n");
        return false;
      }
      args->app.fixed_dt = number;
    } else if (a == "--window-size") {
      if (!value(&v)) return false;
      int w = 0, h = 0;
      char tail = 0;
      // The extra %c catches trailing text: "1280x800" fills two fields and passes, "1280x800p"
      // fills three, and "1280" just one. The size is stored only after the limits hold too.
      if (std::sscanf(std::string(v).c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 200 || w > 7680 ||
          h > 4320) {
        std::fprintf(stderr, "yetan: --window-size needs a size such as 1920x1080 (320x200 to 7680x4320)\n");
        return false;
      }
      args->app.width = w;
      args->app.height = h;
      args->window_size_given = true;
    } else {
      std::fprintf(stderr, "yetan: unknown option %.*s\n", static_cast<int>(a.size()), a.data());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  // A bad option anywhere wins over --help, because parsing must succeed first. The usage text
  // then goes to stderr, leaving stdout for requested output.
  if (!parse_arguments(argc, argv, &args)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (args.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.version) {
    std::printf("yetan %s\n", YETAN_VERSION);
    return 0;
  }
  // Checked ahead of the window, and for demos and release checks as well, so missing data ends in
  // a plain message listing the folders searched.
  if (!yt::ResourceRoots::standard().exists(yt::game::kStoryDataPath)) {
    std::string places;
    for (const auto& p : yt::standard_resource_search().looked_in) places += (places.empty() ? "" : ", ") + p.string();
    std::fprintf(stderr, "yetan: cannot find the game's data (%s); looked in: %s\n",
                 std::string(yt::game::kStoryDataPath).c_str(), places.empty() ? "nowhere" : places.c_str());
    return 2;
  }
  if (args.verify_release) {
    // A release self-check runs instead of the game: it drives the game itself, fixed-step.
    namespace verify = yt::game::verify;
    // The checks save checkpoints and settings as the game does, so they get folders of
    // their own; the player's files stay exactly as they were.
    std::string error;
    // Held in a local so that it lives until the checks return. If it cannot be made, no check
    // runs at all.
    const auto scratch = yt::ScratchUserFolders::create(&error);
    if (!scratch) {
      std::fprintf(stderr, "yetan: %s\n", error.c_str());
      return verify::kCheckFailed;
    }
    const char* name = std::getenv("GAME_RELEASE_CHECK");
    verify::CheckContext context;
    context.roots = &yt::ResourceRoots::standard();
    context.app = args.app;
    // Zero or less means no step was given. A step from --fixed-dt is kept.
    if (context.app.fixed_dt <= 0) context.app.fixed_dt = 1.0 / 60.0;
    // Keep this after the scratch folders are created, since the checks are meant to work in those
    // folders.
    context.user_data_dir = yt::user_data_dir();
    context.new_game = args.new_game;
    // getenv gives null for an unset variable, which is passed on as an empty name.
    return verify::run_release_check(name ? name : "", verify::standard_release_checks(), context, stdout, stderr);
  }

  // A player's start fits the window to the screen; a size asked for, a screenshot or a
  // fixed clock (tests) keep the window exactly as asked.
  const bool players_window = !args.window_size_given && args.app.screenshot_path.empty() && args.app.fixed_dt <= 0;
  args.app.fit_to_display = players_window;
  // The player's settings; the window they last had comes back on a player's start.
  std::unique_ptr<yt::game::SettingsStore> settings;
  // Stays null for a demo, which is why the uses below test the pointer first. It is declared
  // before app, so it is destroyed after it.
  if (args.demo.empty()) settings = std::make_unique<yt::game::SettingsStore>(yt::game::SettingsStore::standard_path());
  // A width of zero counts as no remembered size, and the defaults stay.
  if (settings && players_window && settings->settings().window_width > 0) {
    args.app.width = settings->settings().window_width;
    args.app.height = settings->settings().window_height;
  }
  std::string error;
  auto app = yt::App::open(args.app, &error);
  if (!app) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  // Toggling works on an open window, so this has to wait until App::open has succeeded.
  if (settings && players_window && settings->settings().fullscreen) app->toggle_fullscreen();
  yt::game::apply_window_icon(*app);
  if (args.demo == "audio") return yt::game::run_audio_demo(*app, args.play_file);
  if (args.demo == "3d") return yt::game::run_3d_demo(*app);
  if (args.demo == "ui") return yt::game::run_ui_demo(*app);
  if (args.demo == "world") return yt::game::run_world_demo(*app, args.demo_args);
  if (args.demo == "documents") return yt::game::run_documents_demo(*app, args.demo_item);
  if (args.demo == "hud") return yt::game::run_hud_demo(*app, args.demo_item);
  // Only reached without a demo, so settings is not null here. The options borrow the store; main
  // keeps ownership while the game runs.
  yt::game::GameOptions options;
  options.new_game = args.new_game;
  options.settings = settings.get();
  // A fixed clock needs sound that follows it, not the wall clock.
  options.headless_audio = args.app.fixed_dt > 0;
  return yt::game::run_game(*app, options);
}
