/*
 * Turns a document's plain text into labels, cards and rules inside a stack that the caller passes
 * in. populate empties the stack, resets its two counters and picks a builder by document id; the
 * builder lets parsing helpers split the text and then only places and colours the pieces. An id
 * without a builder, or a practice record without table rows, gives false with the stack left
 * empty, so the caller has to show the text itself.
 */
#include "game/documents/document_pages.h"

#include "engine/core/log.h"
#include "engine/ui/label.h"
#include "game/documents/document_text.h"
#include "game/documents/page_widgets.h"

namespace yt::game {
namespace {

Color ink() { return Color::hex(kPageInk); }
Color accent() { return Color::hex(kPageAccent); }
Color failed() { return Color::hex(kPageFailed); }

void build_newspaper(VBoxContainer& stack, const std::string& body) {
  auto* columns = stack.add<ResponsiveColumns>("Columns");
  columns->size_flags_horizontal = size_expand_fill;
  for (const auto& part : newspaper_columns(body)) {
    auto* column = columns->add<VBoxContainer>("Column");
    column->size_flags_horizontal = size_expand_fill;
    add_text_label(*column, part, ink());
  }
}

void add_status_card(Control& parent, const StatusParagraph& status) {
  auto* box = add_card(parent, Color::hex("efe8d6"), "StatusCard");
  add_text_label(*box, status.text, ink());
  add_text_label(*box, status.status, status.failed ? failed() : accent())->set_name("Status");
}

// With no section headings the whole body goes into one label, and this still counts as a built
// page: populate returns true for a case file either way. The introduction is not added separately
// then, since the body already holds it.
void build_case_file(VBoxContainer& stack, const std::string& document_id, const std::string& body) {
  const CaseLayout layout = parse_case_file(body);
  if (layout.sections.empty()) {
    log::info("document \"" + document_id + "\": no section headings, shown as one text");
    add_text_label(stack, body, ink());
    return;
  }
  for (const auto& paragraph : layout.introduction) add_text_label(stack, paragraph, ink());
  for (const auto& section : layout.sections) {
    auto* box = add_card(stack, Color::hex("e2ddc9"), "Section");
    add_text_label(*box, section.heading, accent())->set_name("Heading");
    box->add<HorizontalRule>();
    for (const auto& paragraph : section.paragraphs) {
      // A paragraph that splits into a text and a status gets its own card nested in the section's
      // card; any other paragraph stays a plain label.
      if (auto status = split_status(paragraph)) {
        add_status_card(*box, *status);
      } else {
        add_text_label(*box, paragraph, ink());
      }
    }
  }
}

void build_medical_note(VBoxContainer& stack, const std::string& body) {
  for (const auto& paragraph : split_paragraphs(body))
    add_text_label(stack, paragraph, is_doctor_instruction(paragraph) ? accent() : ink());
}

Label* add_cell_label(Control& cell, std::string_view text, Color color) {
  auto* label = cell.add<Label>("Value", text);
  label->size_flags_vertical = size_shrink_center;
  label->mouse_filter = MouseFilter::ignore;
  label->add_theme_color_override("font_color", color);
  label->add_theme_font_size_override("font_size", 24);
  // The standard size is kept as metadata because the reader computes the enlarged size from it on
  // every layout. It has to match the override above, or the text would jump at the first layout.
  label->set_meta(kBaseFontSizeMeta, 24);
  label->set_meta("fixed_table_cell", true);
  return label;
}

// `ticks` is a running total shared by all rows of all sheets and must not be null, because a
// ticked row increments it directly.
void add_table_row(Control& parent, const std::array<std::string, 3>& values, bool header, int* ticks) {
  auto* row = parent.add<HBoxContainer>("Row");
  row->separation = 12;
  row->size_flags_horizontal = size_expand_fill;
  row->set_meta("practice_row", true);
  for (size_t column = 0; column < values.size(); ++column) {
    auto* cell = row->add<HBoxContainer>("Cell");
    cell->separation = 4;
    cell->alignment = BoxAlignment::center;
    cell->custom_minimum_size.y = 40;
    cell->size_flags_horizontal = size_expand_fill;
    const std::string& value = values[column];
    // Only the third column of a data row can become a drawn tick. The tick character is then cut
    // from the text, so it does not appear twice.
    if (!header && column == 2 && is_ticked_result(value)) {
      auto* tick = cell->add<TickMark>();
      tick->size_flags_vertical = size_shrink_center;
      add_cell_label(*cell, without_tick(value), accent());
      ++*ticks;
    } else {
      // A cross colours its cell in whichever column it stands, but the header's accent colour
      // takes precedence.
      const bool wrong = value.find("×") != std::string::npos;
      add_cell_label(*cell, value, header ? accent() : wrong ? failed() : ink());
    }
  }
  parent.add<HorizontalRule>();
}

// Returns before adding anything when no sheet is found, so the stack is still empty and both
// counters still hold the zeros set by populate.
bool build_practice_record(VBoxContainer& stack, const std::string& document_id, const std::string& body) {
  const auto sheets = parse_practice_record(body);
  if (sheets.empty()) {
    log::info("document \"" + document_id + "\": no table rows, shown as plain text");
    return false;
  }
  int ticks = 0;
  for (const auto& sheet : sheets) {
    auto* box = add_paper_card(stack, "Sheet");
    add_text_label(*box, sheet.name, accent())->set_name("SheetName");
    add_table_row(*box, {"猜牌", "实际牌", "结果"}, true, &ticks);
    for (const auto& row : sheet.rows) add_table_row(*box, row, false, &ticks);
  }
  stack.set_meta("native_tick_count", ticks);
  stack.set_meta("paper_count", static_cast<int>(sheets.size()));
  return true;
}

}  // namespace

bool document_pages::populate(VBoxContainer& stack, const std::string& document_id, const std::string& body) {
  stack.remove_all_children();
  // Both counters are reset for every document, so numbers from an earlier practice record do not
  // remain on the stack when another page follows it.
  stack.set_meta("native_tick_count", 0);
  stack.set_meta("paper_count", 0);
  if (document_id == "newspaper") {
    build_newspaper(stack, body);
    return true;
  }
  if (document_id == "case") {
    build_case_file(stack, document_id, body);
    return true;
  }
  if (document_id == "medical") {
    build_medical_note(stack, body);
    return true;
  }
  if (document_id == "_practice_record") return build_practice_record(stack, document_id, body);
  return false;
}

}  // namespace yt::game
