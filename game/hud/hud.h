#pragma once
// Every interface widget the game drives, built once at start-up. The controller keeps this
// struct; other subsystems change texts, visibility, opacity and positions, never recreate.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/math/rect.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/container.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/theme.h"
#include "game/hud/menu_entries.h"

namespace yt::game {

class ComicBubble;
class Eyelids;
class EyeView;
class ClickFeedback;
class InnerMonologue;
class HistoryPanel;
class FocusFrame;

// What the widgets' buttons do; the controller fills these in.
struct HudActions {
  std::function<void()> return_memory;
  std::function<void()> toggle_menu;
  std::function<void()> choose_response;
  std::function<void()> next_line;
  std::function<void()> resume_checkpoint;
  std::function<void()> reset_view;
  std::function<void()> new_game;
  std::function<void()> quit;
  std::function<void(double, const std::string&)> volume_changed;
  std::function<void()> close_document;
  std::function<void()> reading_backdrop_click;
  std::function<void(bool)> filter_toggled;
  std::function<void(bool)> auto_advance_toggled;
  std::function<void()> open_history;
  std::function<void()> next_text_size;  // "文字大小": the next of 标准 / 大 / 特大
  // Where a click hint of a text may go (window pixels; empty: no room). Without one, hints
  // sit centred above the footer.
  std::function<Rect2(const std::string&)> feedback_bounds;
};

struct Hud {
  // Layers: the world display (layer -10) and the interface root (layer 1).
  CanvasLayer* world_layer = nullptr;
  TextureRect* world_display = nullptr;
  EyeView* eye_view = nullptr;
  CanvasLayer* ui_layer = nullptr;
  Control* root = nullptr;

  TextureRect* transition_image = nullptr;
  Control* header = nullptr;
  PanelContainer* title_plate = nullptr;
  Label* title_heading = nullptr;
  Label* place = nullptr;
  Button* return_button = nullptr;
  Button* menu_button = nullptr;
  Label* controls_hint = nullptr;
  Label* hover_label = nullptr;
  Label* topic_label = nullptr;
  Label* save_status = nullptr;

  ComicBubble* dialogue_panel = nullptr;
  Control* speaker_row = nullptr;
  Label* speaker_label = nullptr;
  Label* speech_label = nullptr;

  VBoxContainer* footer_stack = nullptr;
  Label* footer_context = nullptr;
  Button* response_button = nullptr;
  Button* continue_button = nullptr;

  ColorRect* document_backdrop = nullptr;
  Control* document_slot = nullptr;  // where the document reader sits

  ColorRect* notice_backdrop = nullptr;
  PanelContainer* notice_panel = nullptr;
  Label* notice_status = nullptr;
  Control* notice_corner = nullptr;

  ColorRect* menu_backdrop = nullptr;
  PanelContainer* menu = nullptr;
  MenuEntries* menu_box = nullptr;  // the menu's entries, top to bottom
  Button* resume_button = nullptr;
  Label* resume_reason = nullptr;
  CheckButton* auto_advance_toggle = nullptr;  // "自动播放"
  Button* history_button = nullptr;          // "回顾"
  Button* text_size_button = nullptr;        // "文字大小：标准"
  std::map<std::string, HSlider*> volume_sliders;  // by bus name
  std::map<std::string, Label*> volume_values;
  CheckButton* filter_toggle = nullptr;
  Button* exit_button = nullptr;
  HistoryPanel* history = nullptr;  // the history of lines, above the menu, hidden

  ColorRect* curtain = nullptr;
  ColorRect* memory_curtain = nullptr;
  Label* memory_caption = nullptr;
  ClickFeedback* click_feedback = nullptr;
  // The name of what the pointer rests on (a face on the group photo), beside the pointer.
  PanelContainer* tooltip = nullptr;
  Label* tooltip_label = nullptr;
  Eyelids* eyelids = nullptr;
  Label* ending_label = nullptr;
  Label* opening_label = nullptr;
  InnerMonologue* inner_caption = nullptr;
  FocusFrame* focus_frame = nullptr;  // round the control reached without a mouse, hidden

  // The header, the controls hint line and the save status, in that order.
  std::vector<Control*> hud_group;

  // The skin the interface root carries once it is built (null when it could not be read).
  std::shared_ptr<Theme> skin_theme;
};

// Sizes of the pixel font: a multiple of its 12-pixel strike, never below 24.
int pixel_font_size_for(int requested);

// A volume as the menu writes it: "%d%%" of the linear value times 100, rounded.
std::string volume_percent_text(double value);

// Builds every widget under `parent` (which the caller owns) in the game's construction order.
// `bus_volume` gives the linear volume (0 when muted) of a bus for the menu's sliders.
void build_hud(Node& parent, Hud& hud, const HudActions& actions,
               const std::function<double(const std::string&)>& bus_volume,
               const ResourceRoots& roots = ResourceRoots::standard());

}  // namespace yt::game
