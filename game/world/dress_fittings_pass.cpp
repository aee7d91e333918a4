#include "game/world/dress_fittings_pass.h"

#include "game/world/dress_fittings_posters.h"
#include "game/world/study_visual.h"
#include "game/world/world.h"

namespace yt::game {

void dress_study_posters(Room& world) {
  if (world.study_visual && world.study_visual->room_shell)
    StudyPosters::apply(*world.study_visual->room_shell, world.roots());
}

}  // namespace yt::game
