#pragma once
// The page builder: lays out the newspaper, the case file, the medical note and the practice
// record from their plain text inside the reader's page stack. Stateless.
#include <string>

#include "engine/ui/container.h"

namespace yt::game {

// Empties the stack and builds the page for the document; true when a page was built (the
// reader shows the plain text otherwise). Writes "native_tick_count" and "paper_count" on the
// stack.
namespace document_pages {
bool populate(VBoxContainer& stack, const std::string& document_id, const std::string& body);
}

}  // namespace yt::game
