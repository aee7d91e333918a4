#pragma once
// The fixed sequence of prop visuals, staging fits and dressing passes that runs over every
// built room (never over the generic fallback rooms). The world calls `run_study_dressing`
// right after building the study and `run_memory_dressing` after populating an authored
// memory scene; both must give the same result when run again on a fresh room.
//
// The dressing passes (lighting, surfaces, patterns, print, clarity, fittings) are called
// through the hooks below, in their fixed places of the sequence; each stores its audit on
// the scene root.
#include <string>

namespace yt::game {

class Room;

void run_study_dressing(Room& world);
void run_memory_dressing(Room& world, const std::string& step);

// --- hooks for the dressing passes (dressing_hooks.cpp lists their calls in order) -------------
// Study: surface textures, lighting upgrade, electric props, surface detail, room patterns,
// prop patterns, posters, paper print and distinct props, before the medical note is moved.
void dress_study_passes(Room& world);
// Study: the document clarity pass, last (reads Room::newspaper_read).
void dress_study_document_clarity(Room& world);
// Memory, first of all: the S06 front fit (the runtime placement of actors and props follows).
void dress_memory_runtime(Room& world, const std::string& step);
// Memory, after the figures: surface textures, geometry corrections and room richness (the
// S02 window hardware follows).
void dress_memory_passes(Room& world, const std::string& step);
// Memory, after the window hardware: room decor, lighting, electric props, surface detail,
// patterns and paper print (the distinct props follow).
void dress_memory_late_passes(Room& world, const std::string& step);
// Memory, after the distinct props: document clarity (the S02 card faces follow).
void dress_memory_document_clarity(Room& world);

}  // namespace yt::game
