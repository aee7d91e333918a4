/*
 * Maps a document id to its label and paper style name, and a style name to a newly built style
 * box. The two lookups meet in DocumentKind::paper_style, whose text must be a name reader_style
 * knows, or the page falls back to the folder paper.
 */
#include "game/documents/reader_styles.h"

#include "engine/math/color.h"

namespace yt::game {
namespace {

std::shared_ptr<StyleBoxFlat> make(const char* fill, const char* border, float border_width, float radius,
                                   std::array<float, 4> margins) {
  auto s = std::make_shared<StyleBoxFlat>();
  s->bg_color = Color::hex(fill);
  s->border_color = Color::hex(border);
  s->set_border_width_all(border_width);
  s->set_corner_radius_all(radius);
  // The margins are indexed by the numeric values of Side, so the four numbers must follow that
  // enum's order.
  for (int side = 0; side < 4; ++side) s->set_content_margin(static_cast<Side>(side), margins[side]);
  s->anti_aliased = false;
  return s;
}

}  // namespace

std::shared_ptr<StyleBoxFlat> reader_style(const std::string& name) {
  if (name == "carrier") {
    auto s = make("1c2723", "3d4c43", 2, 6, {22, 16, 22, 20});
    s->shadow_color = Color(0, 0, 0, 0.45f);
    s->shadow_size = 6;
    return s;
  }
  if (name == "tab") return make("476550", "3b5443", 1, 2, {12, 4, 12, 4});
  if (name == "photo") return make("202b27", "33423a", 1, 2, {16, 14, 16, 14});
  // The other papers are drawn by the paper sheet behind the page (or by the page's own
  // sheets): their boxes only hold the margins.
  std::shared_ptr<StyleBoxFlat> s;
  if (name == "newspaper") {
    s = make("ddd6be", "ddd6be", 0, 0, {30, 24, 30, 26});
  } else if (name == "record") {
    s = make("e3dfca", "e3dfca", 0, 0, {34, 22, 28, 26});
  } else {
    s = make("ddd8c3", "ddd8c3", 0, 0, {30, 42, 34, 24});  // folder
  }
  // Only the three papers get here; the carrier, tab and photo styles have already returned and
  // keep their fill.
  s->draw_center = false;
  return s;
}

// Unknown ids share the folder style with "case" but ask for no drawn sheet.
DocumentKind document_kind(const std::string& document_id) {
  if (document_id == "newspaper") return {"报纸", "newspaper", true};
  if (document_id == "case") return {"档案", "folder", true};
  if (document_id == "medical") return {"复诊记录", "record", true};
  if (document_id == "_practice_record") return {"练习记录", "record", false};
  if (document_id == "photo") return {"照片", "photo", false};
  return {"资料", "folder", false};
}

}  // namespace yt::game
