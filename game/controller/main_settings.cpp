// The player's settings: applied at start-up, written a moment after each change.
#include <SDL.h>

#include "engine/platform/app.h"
#include "game/audio/soundscape.h"
#include "game/controller/game_controller.h"
#include "game/documents/document_reader.h"
#include "game/guidance/player_guidance.h"
#include "game/hud/click_feedback.h"
#include "game/hud/history_panel.h"
#include "game/hud/inner_monologue.h"
#include "game/hud/widgets.h"

namespace yt::game {
namespace {
// Long enough that a dragged slider or a window being resized writes once, at the end.
constexpr double kSettingsSaveDelay = 0.5;
}  // namespace

void GameController::apply_settings() {
  if (options_.settings) settings_ = options_.settings;
  const PlayerSettings& s = settings_->settings();
  for (const auto& [bus, level] : s.volumes) soundscape_->set_bus_volume(bus, level);
  refresh_menu_volumes();
  // The toggle's own handler puts the filter on the display or takes it off.
  if (hud_.filter_toggle->is_pressed() != s.screen_filter) hud_.filter_toggle->set_pressed(s.screen_filter);
  hud_.auto_advance_toggle->set_pressed_no_signal(s.auto_advance);
  apply_text_size();
  connections_.push_back(app_.resized.connect([this](int w, int h) { window_resized(w, h); }));
}

void GameController::settings_changed() { settings_save_in_ = kSettingsSaveDelay; }

void GameController::settings_tick(double dt) {
  if (settings_save_in_ < 0.0) return;
  settings_save_in_ -= dt;
  if (settings_save_in_ > 0.0) return;
  settings_save_in_ = -1.0;
  settings_->save();
}

void GameController::window_resized(int width, int height) {
  PlayerSettings& s = settings_->settings();
  const bool full = app_.window() && (SDL_GetWindowFlags(app_.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  s.fullscreen = full;
  // A fullscreen window is the display's size; the windowed size is the one to come back to.
  if (!full) {
    s.window_width = width;
    s.window_height = height;
  }
  settings_changed();
}

void GameController::set_auto_advance(bool on) {
  settings_->settings().auto_advance = on;
  hud_.auto_advance_toggle->set_pressed_no_signal(on);
  settings_changed();
}

int GameController::text_px(int base) const { return scaled_text_size(base, settings_->settings().text_size); }

void GameController::set_text_size(TextSize size) {
  settings_->settings().text_size = size;
  apply_text_size();
  settings_changed();
}

void GameController::apply_text_size() {
  const TextSize size = settings_->settings().text_size;
  hud_.text_size_button->set_text("文字大小：" + std::string(text_size_name(size)));
  const int text = text_px(24);
  // The bubble's speech text follows in its placement, which measures at the same size.
  hud_.inner_caption->set_text_size(text);
  if (guidance_) guidance_->set_text_size(text);
  for (Control* c : {static_cast<Control*>(hud_.footer_context), static_cast<Control*>(hud_.controls_hint),
                     static_cast<Control*>(hud_.response_button), static_cast<Control*>(hud_.click_feedback->tip())})
    c->add_theme_font_size_override("font_size", text);
  hud_.history->set_text_size(text);
  if (document_panel_) document_panel_->set_text_step(static_cast<int>(size));
  bubble_placer_.forget_layout();
}

}  // namespace yt::game
