/*
 * Paints each paper print into a small Cairo image surface and pairs it with the relative path it
 * is to be saved under. paint_prints calls one painter for each entry; a painter builds a Sheet,
 * lays bars, frames and text on it in pixel coordinates, and hands the surface out with release(),
 * which has to be its last use of the Sheet. Colour, font size and line width stay set in the
 * shared Cairo context between calls, so the drawing helpers set what they need first. Story text
 * reaches the newspaper prints and the medical page, while the other sheets carry fixed wording.
 */
#include "tools/paper_prints/paper_painter.h"

#include <string_view>

namespace yt::paper {
namespace {

constexpr const char* kFont = "WenQuanYi Bitmap Song";

struct Rgb {
  // Channels run from 0 to 1, as Cairo takes them.
  double r, g, b;
};
constexpr Rgb kPaper{0.93, 0.90, 0.82};
constexpr Rgb kNewsprint{0.86, 0.84, 0.78};
constexpr Rgb kInk{0.08, 0.08, 0.09};
constexpr Rgb kGreyInk{0.38, 0.37, 0.35};
constexpr Rgb kRedInk{0.62, 0.12, 0.10};
constexpr Rgb kFolder{0.72, 0.60, 0.42};

// The UTF-8 characters of a text, one string each.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte give the length: 110 means two bytes, 1110 three, and what is
    // left counts as four. The first byte of "岛" is 0xE5, and 0xE5 >> 4 is 14, so three bytes are
    // taken. This holds for valid UTF-8 that starts on a character boundary.
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// One sheet being painted: crisp bitmap text, bars and rules on a paper colour.
class Sheet {
 public:
  Sheet(int width, int height, Rgb paper) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    // The context's antialias setting covers shapes only. Glyphs follow the font options, so it
    // has to be switched off here as well or the bitmap text would get grey edges.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr_, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    fill(0, 0, width, height, paper);
  }
  // A copy would destroy the same context and surface a second time.
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;
  ~Sheet() {
    // The context holds its own reference to the surface. Dropping it here leaves a released
    // surface with just the caller's reference.
    cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
  }

  int width() const { return width_; }
  int height() const { return height_; }

  void fill(double x, double y, double w, double h, Rgb c) {
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
  }
  void frame(double x, double y, double w, double h, Rgb c, double line = 1) {
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_set_line_width(cr_, line);
    cairo_rectangle(cr_, x + line / 2, y + line / 2, w - line, h - line);
    cairo_stroke(cr_);
  }
  // Text with its top at y; returns the width drawn.
  double text(double x, double y, std::string_view s, int size, Rgb c) {
    cairo_set_font_size(cr_, size);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    // Cairo places text by its baseline, so y is moved down by 0.86 of the size: 10.32 pixels for
    // size 12.
    cairo_move_to(cr_, x, y + size * 0.86);
    const std::string str(s);
    cairo_show_text(cr_, str.c_str());
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    return e.x_advance;
  }
  double centred(double y, std::string_view s, int size, Rgb c) {
    // The size has to be set before measuring, or the extents would be those of the text drawn
    // before. A text 64 wide on a 256 sheet starts at x 96.
    cairo_set_font_size(cr_, size);
    const std::string str(s);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, str.c_str(), &e);
    return text((width_ - e.x_advance) / 2, y, s, size, c);
  }
  // Text wrapped by character into lines of width w (paragraphs at '\n'); returns the y below.
  double wrapped(double x, double y, double w, std::string_view s, int size, Rgb c, double bottom) {
    cairo_set_font_size(cr_, size);
    // Two pixels of leading: lines are 14 apart at size 12 and 18 apart at size 16.
    const double line_h = size + 2;
    double cx = x;
    for (const std::string& ch : characters(s)) {
      // A line is drawn only if its full height fits above bottom; the rest of the text is dropped
      // without a mark. From y 48 with size 16 and bottom 90, lines at 48 and 66 fit, and one at
      // 84 would end at 100.
      if (y + size > bottom) break;
      if (ch == "\n") {
        // Only a line that already holds something is ended, so blank lines in the text collapse
        // and leave no gap.
        if (cx > x) y += line_h;
        cx = x;
        continue;
      }
      cairo_text_extents_t e;
      cairo_text_extents(cr_, ch.c_str(), &e);
      if (cx + e.x_advance > x + w) {
        cx = x;
        y += line_h;
        // Here cx is back at the left edge and y already stands below the last drawn line, so the
        // return gives y unchanged.
        if (y + size > bottom) break;
      }
      text(cx, y, ch, size, c);
      cx += e.x_advance;
    }
    return cx > x ? y + line_h : y;
  }

  cairo_surface_t* release() {
    // Flushing finishes pending drawing before anyone reads the pixels. Clearing the member then
    // keeps the destructor from dropping the reference that now belongs to the caller.
    cairo_surface_flush(surface_);
    cairo_surface_t* s = surface_;
    surface_ = nullptr;
    return s;
  }

 private:
  int width_, height_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// Takes up 38 pixels from y. Called with 4 it ends at 42, and the titles below start at 46 or 48.
void masthead(Sheet& s, double y) {
  s.centred(y, "岛城晚报", 16, kInk);
  s.fill(6, y + 19, s.width() - 12, 2, kInk);
  s.text(8, y + 23, "8月20日　星期四", 12, kGreyInk);
  s.fill(6, y + 37, s.width() - 12, 1, kInk);
}

cairo_surface_t* newspaper_cover(const Texts& t) {
  Sheet s(256, 176, kNewsprint);
  masthead(s, 4);
  // The limit of 90 allows two title lines. The photo and body hang from the returned y, so they
  // move up to 68 when the title needs only one line.
  const double y = s.wrapped(8, 48, 240, t.newspaper.title, 16, kInk, 90);
  s.fill(8, y + 2, 110, 70, kGreyInk);  // the photo block of the front page
  s.wrapped(126, y + 2, 122, t.newspaper.body, 12, kInk, 170);
  return s.release();
}

cairo_surface_t* newspaper_content(const Texts& t) {
  Sheet s(256, 176, kNewsprint);
  masthead(s, 4);
  double y = s.wrapped(8, 46, 240, t.newspaper.title, 16, kInk, 96);
  s.fill(8, y + 1, 240, 1, kInk);
  const double top = y + 4;
  const double mid = s.width() / 2.0;
  // Two columns of the report, the first running into the second.
  const std::vector<std::string> chars = characters(t.newspaper.body);
  // Splitting by character keeps a multi-byte character whole. An odd one goes to the second
  // column: 7 characters split into 3 and 4.
  const size_t half = chars.size() / 2;
  std::string first, second;
  for (size_t i = 0; i < chars.size(); ++i) (i < half ? first : second) += chars[i];
  s.wrapped(8, top, mid - 14, first, 12, kInk, 172);
  s.fill(mid - 1, top, 1, 172 - top, kGreyInk);
  // With mid at 128 the columns span 8 to 122 and 133 to 248, either side of the rule at 127.
  s.wrapped(mid + 5, top, mid - 13, second, 12, kInk, 172);
  return s.release();
}

cairo_surface_t* bill(bool top_sheet) {
  Sheet s(176, 240, kPaper);
  s.centred(8, "岸上旅店", 16, kInk);
  s.centred(28, "住宿账单", 12, kGreyInk);
  s.fill(8, 44, 160, 1, kInk);
  s.text(10, 50, "日期：8月17日", 12, kInk);
  s.text(10, 68, "房号　　状态", 12, kInk);
  s.fill(8, 83, 160, 1, kGreyInk);
  const char* rows[][2] = {{"203", "已入住"}, {"204", "已入住"}, {"205", "已入住"}, {"206", "未入住"}, {"207", "未入住"}};
  double y = 88;
  for (const auto& row : rows) {
    s.text(14, y, row[0], 12, kInk);
    // Wrapping one side in a string_view makes this compare the characters and not the pointers.
    s.text(62, y, row[1], 12, std::string_view(row[1]) == "未入住" ? kRedInk : kInk);
    y += 18;
  }
  s.fill(8, y + 4, 160, 1, kInk);
  // The total of three is fixed text that matches the three rows printed in black; a change to the
  // rows has to change it too.
  s.text(10, y + 10, top_sheet ? "合计：三间" : "合计", 12, kInk);
  s.frame(110, y + 30, 56, 28, kRedInk, 2);
  s.text(116, y + 38, "已结清", 12, kRedInk);
  return s.release();
}

cairo_surface_t* case_cover(const Texts& t) {
  Sheet s(192, 256, kFolder);
  s.frame(10, 10, 172, 236, kInk, 2);
  s.centred(40, "事故核查档案", 16, kInk);
  s.centred(62, "（复印件）", 12, kInk);
  s.fill(24, 84, 144, 1, kInk);
  s.text(24, 96, "编号：0817", 12, kInk);
  s.text(24, 114, "页数：七", 12, kInk);
  s.frame(56, 170, 80, 36, kRedInk, 2);
  s.centred(182, "密　封", 12, kRedInk);
  (void)t;
  return s.release();
}

cairo_surface_t* medical_cover() {
  Sheet s(192, 256, Rgb{0.80, 0.86, 0.88});
  s.fill(0, 0, 192, 34, Rgb{0.28, 0.45, 0.55});
  s.centred(10, "市第二医院", 12, Rgb{0.95, 0.96, 0.97});
  s.centred(60, "复诊记录", 16, kInk);
  s.fill(24, 84, 144, 1, kInk);
  s.text(24, 96, "科室：睡眠门诊", 12, kInk);
  s.text(24, 114, "姓名：唐若衡", 12, kInk);
  return s.release();
}

cairo_surface_t* medical_page(const Texts& t) {
  Sheet s(192, 256, kPaper);
  // The chosen string may be a temporary, but it lives until the call ends, so the view passed to
  // centred stays valid.
  s.centred(6, t.medical.title.empty() ? "复诊记录" : t.medical.title, 16, kInk);
  s.fill(8, 26, 176, 1, kInk);
  // From 32 down to 250 there is room for 15 lines of size 12; a longer body is cut off there.
  s.wrapped(8, 32, 176, t.medical.body, 12, kInk, 250);
  return s.release();
}

cairo_surface_t* note(bool blank) {
  Sheet s(128, 128, kPaper);
  // The rules go down before the writing, so the ink lies over them.
  for (int y = 24; y < 124; y += 16) s.fill(6, y, 116, 1, Rgb{0.74, 0.78, 0.84});
  if (!blank) {
    s.text(8, 8, "末班船　九点五十", 12, kInk);
    s.text(8, 26, "别走下坡", 12, kInk);
    s.text(8, 42, "大路　码头", 12, kGreyInk);
  }
  return s.release();
}

cairo_surface_t* practice(const char* heading, bool miss_row, bool covered) {
  Sheet s(192, 144, kPaper);
  s.text(8, 6, heading, 16, kInk);
  s.text(8, 30, "猜牌   实际牌   结果", 12, kInk);
  s.fill(6, 45, 180, 1, kInk);
  // Returns before the result rows, so miss_row has no effect on a covered sheet.
  if (covered) {
    // The upper sheet lies over the rest of the record.
    for (int y = 52; y < 140; y += 14) s.fill(8, y + 6, 176, 1, Rgb{0.80, 0.78, 0.72});
    return s.release();
  }
  s.text(8, 50, "黑桃5   黑桃5     对", 12, kInk);
  if (miss_row) s.text(8, 68, "红桃7   方块7     错", 12, kRedInk);
  // The miss row takes the place of the first empty rule, so with it the rules start 18 pixels
  // lower.
  for (int y = miss_row ? 86 : 68; y < 140; y += 14) s.fill(8, y + 6, 176, 1, Rgb{0.80, 0.78, 0.72});
  return s.release();
}

cairo_surface_t* page_edges() {
  Sheet s(64, 32, kPaper);
  // One dark row in every three reads as a stack of sheets seen from the side.
  for (int y = 0; y < 32; y += 3) s.fill(0, y, 64, 1, Rgb{0.62, 0.60, 0.55});
  return s.release();
}

}  // namespace

std::vector<Print> paint_prints(const Texts& texts) {
  const std::string print = "assets/paper_prop_print/textures/";
  const std::string clear = "assets/document_readability_v3/textures/";
  // Prints that look alike are painted again for each path, so no two entries share a surface and
  // the caller can destroy each one once. Print has no destructor, so copying the entries into the
  // vector moves no ownership.
  return {
      {print + "newspaper.png", newspaper_cover(texts)},
      {print + "bill.png", bill(false)},
      {print + "case-cover.png", case_cover(texts)},
      {print + "medical-cover.png", medical_cover()},
      {print + "note-edge.png", note(false)},
      {clear + "newspaper-cover.png", newspaper_cover(texts)},
      {clear + "newspaper-content.png", newspaper_content(texts)},
      {clear + "bill-top.png", bill(true)},
      {clear + "case-cover.png", case_cover(texts)},
      {clear + "medical-shortpage.png", medical_page(texts)},
      {clear + "practice-upper.png", practice("上纸", false, false)},
      {clear + "practice-lower.png", practice("下纸", true, false)},
      {clear + "practice-lower-covered.png", practice("下纸", false, true)},
      {clear + "page-edges.png", page_edges()},
      {clear + "note-blank.png", note(true)},
  };
}

}  // namespace yt::paper
