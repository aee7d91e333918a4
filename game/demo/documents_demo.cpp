/*
 * Shows one story document at a time in the game's reader, over a HUD stripped down to the
 * document backdrop. Start-up loads the story, builds the HUD and hides most of it, then adds the
 * reader to the document slot and opens the wanted page. After that, a page request from the phone
 * only changes the current id. The frame callback compares it with the id shown and reopens the
 * reader, so the pages are not rebuilt from inside the phone's own signal.
 */
#include "game/demo/documents_demo.h"

#include <cstdio>
#include <memory>

#include "engine/core/resources.h"
#include "engine/ui/interface_loop.h"
#include "game/documents/document_reader.h"
#include "game/hud/hud.h"
#include "game/hud/widgets.h"
#include "game/story/story_data.h"

namespace yt::game {
namespace {

// The practice sheets as the paper prop inside the practice memory writes them.
constexpr const char* kPracticeSheets =
    "上纸\n猜牌   实际牌   结果\n♠5     ♠5      ✓ 对\n\n"
    "下纸\n猜牌   实际牌   结果\n♠5     ♠5      ✓ 对\n♥7     ♦7      × 错";

// Rebuilds both tabs with the active one pressed. The state is set without a signal, so filling
// the row does not count as a click.
void show_tabs(DocumentReaderUI& reader, const std::string& active) {
  reader.tabs_row()->remove_all_children();
  for (const auto& [id, text] : {std::pair<std::string, std::string>{"chat", "聊天截图"}, {"call", "通话原截图"}}) {
    auto* tab = reader.tabs_row()->add<Button>("Tab_" + id, text);
    tab->toggle_mode = true;
    tab->set_pressed_no_signal(id == active);
    PhoneEvidence::style_control(*tab);
  }
}

// Maps the wanted name to a document id: practice becomes _practice_record, phone becomes an empty
// id, and other names pass through. The default geometry is set first and then replaced for the
// kinds that need their own shape.
void open(DocumentReaderUI& reader, const StoryData& story, const std::string& wanted) {
  const std::string id = wanted == "practice" ? "_practice_record" : wanted == "phone" ? "" : wanted;
  const bool phone = id == "chat" || id == "call" || wanted == "phone";
  reader.set_geometry(0.19f, 0.81f, 0.12f, 0.87f);
  if (id == "photo") reader.set_geometry(0.08f, 0.92f, 0.12f, 0.87f);
  if (phone) reader.set_geometry(0.332f, 0.668f, 0.025f, 0.975f);
  if (id == "newspaper") reader.set_geometry(0.19f, 0.81f, 0.24f, 0.73f);
  if (id == "medical") reader.set_geometry(0.22f, 0.78f, 0.17f, 0.77f);
  std::string title, body;
  // An id the story lacks is not an error here; title and body simply stay empty unless a case
  // below fills them.
  if (auto it = story.documents.find(id); it != story.documents.end()) {
    title = it->second.title;
    body = it->second.body;
  }
  if (id == "_practice_record") {
    title = "猜牌练习记录";
    body = kPracticeSheets;
  }
  if (wanted == "phone") body = "聊天截图和通话原截图保存在同一组资料里。";
  reader.tabs_row()->remove_all_children();
  if (id == "chat" || id == "call") show_tabs(reader, id);
  reader.present(id, title, body, id == "photo" ? std::string("assets/documents/five-friends.png") : std::string());
  reader.phone()->set_visible(phone);
  reader.set_phone_layout(phone);
  // The phone shows the page in place of the reader's own text, title, rule and carrier label. Its
  // home page has no tabs.
  if (phone) {
    reader.body_view()->hide();
    reader.title_label()->hide();
    reader.rule()->hide();
    reader.carrier_label()->hide();
    if (wanted == "phone") {
      reader.phone()->show_home();
      reader.tabs_row()->hide();
    } else {
      reader.phone()->show_document(id, body);
      reader.tabs_row()->show();
    }
  }
  reader.show();
}

}  // namespace

int run_documents_demo(App& app, const std::string& document) {
  std::string error;
  const auto& roots = ResourceRoots::standard();
  auto story = load_story_data(roots, &error);
  if (!story) {
    std::fprintf(stderr, "yetan: %s\n", error.c_str());
    return 1;
  }
  const std::string wanted = document.empty() ? "case" : document;
  Node root("DocumentsDemo");
  Hud hud;
  build_hud(root, hud, HudActions{}, [](const std::string&) { return 1.0; });
  for (auto* c : hud.hud_group) c->hide();
  // Only the reader over a plain backdrop: no curtains, lids, menu or world.
  for (Control* c : std::initializer_list<Control*>{hud.curtain, hud.memory_curtain, hud.eyelids, hud.menu_backdrop,
                                                    hud.menu, hud.notice_backdrop, hud.notice_panel,
                                                    hud.transition_image, hud.dialogue_panel, hud.footer_stack,
                                                    hud.world_display, hud.opening_label, hud.ending_label}) {
    if (c) c->hide();
  }
  hud.document_backdrop->show();
  auto* reader = hud.document_slot->add<DocumentReaderUI>();
  reader->refresh_theme();
  // The people in the photo are worked out from the lines of step P02; without such a step the
  // list stays empty.
  Lines photo_lines;
  for (const auto& step : story->steps) {
    if (step.id == "P02") photo_lines = step.lines;
  }
  reader->identity()->configure(reader->photo_image(), reader->photo_viewport(), photo_people(photo_lines));
  std::string current = wanted;
  // Declared after current, so it is destroyed before the variable its handler refers to.
  std::vector<Connection> connections;
  connections.push_back(reader->phone()->page_requested.connect([&](const std::string& id) { current = id; }));
  open(*reader, *story, wanted);
  std::string shown = current;

  return run_interface(app, root, Color(0.16f, 0.14f, 0.12f, 1), [&](double, UiTree&) {
    // A request for the page already shown changes nothing.
    if (current != shown) {
      open(*reader, *story, current);
      shown = current;
    }
  });
}

}  // namespace yt::game
