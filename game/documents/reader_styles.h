#pragma once
// The reader's own styles: the dark carrier, the kind tab and the paper of each document kind
// (newspaper, folder, record, photo). The reader reads only their content margins; colours and
// borders are theirs.
#include <memory>
#include <string>

#include "engine/ui/style_box.h"

namespace yt::game {

// "carrier", "tab", "newspaper", "folder", "record" or "photo"; an unknown name gives the
// folder.
std::shared_ptr<StyleBoxFlat> reader_style(const std::string& name);

// The document kinds the reader knows: the kind label, the paper style and whether a paper
// sheet is drawn behind the page.
struct DocumentKind {
  const char* label;
  const char* paper_style;
  bool drawn_paper;
};
DocumentKind document_kind(const std::string& document_id);

}  // namespace yt::game
