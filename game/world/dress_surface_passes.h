#pragma once
// The surface dressing passes as the world's build sequence calls them: each finds its scene
// root (the study's room shell in S00, the authored memory scene otherwise), runs its pass and
// stores the audit on that root. Nothing happens in a room without such a root.
namespace yt::game {

class Room;

// Surface textures -> "surface_texture_audit".
void run_surface_textures(Room& world);
// Surface detail -> "surface_detail_audit".
void run_surface_detail(Room& world);
// Room patterns -> "room_patterns_audit".
void run_room_patterns(Room& world);
// Prop patterns -> "prop_patterns_audit".
void run_prop_patterns(Room& world);
// Paper print -> "paper_print_audit" (on the study visual in S00).
void run_paper_print(Room& world);
// Document clarity with the world's `newspaper_read` -> "document_clarity_audit" (on the study
// visual in S00). The controller calls it again when the newspaper has been opened, so the
// prop on the table shows its content print at once.
void run_document_clarity(Room& world);

}  // namespace yt::game
