#pragma once
// Printed paper on the document props. The paper print pass lays a printed texture over the
// covers of the study's newspaper, bill, case file and medical note and over the loose notes
// of S04 and S06. The document clarity pass, later in the sequence, replaces the study's
// prints with its clearer set, prints the practice sheets (study and S02), blanks the note of
// S01, and shows the newspaper folded (cover print) or opened (content print) once it has been
// read. Both leave a mark on each printed mesh and return {scene, applied, missing}.
#include <string>

#include "engine/core/variant.h"

namespace yt::game {

class Room;

namespace PaperPrint {
inline constexpr const char* FOLDER = "assets/paper_prop_print";
// Scenes other than S00, S04 and S06 give an empty record.
Variant apply(Room& world, const std::string& folder = FOLDER);
}  // namespace PaperPrint

namespace DocumentClarity {
inline constexpr const char* FOLDER = "assets/document_readability_v3";
// Scenes other than S00, S01 and S02 give an empty record. Running it again replaces the
// prints instead of stacking them.
Variant apply(Room& world, const std::string& folder = FOLDER, bool newspaper_read = false);
}  // namespace DocumentClarity

}  // namespace yt::game
