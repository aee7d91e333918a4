// The dressing passes are not built yet; the sequence calls these hooks in their places.
#include "game/world/dressing_sequence.h"

namespace yt::game {

void dress_study_passes(Room&) {}
void dress_study_document_clarity(Room&) {}
void dress_memory_runtime(Room&, const std::string&) {}
void dress_memory_passes(Room&, const std::string&) {}

}  // namespace yt::game
