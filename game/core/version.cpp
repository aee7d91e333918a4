// The game's version text, shown in the log at start-up.
namespace yt::game {
const char* version() { return "0.1.0"; }
}  // namespace yt::game
