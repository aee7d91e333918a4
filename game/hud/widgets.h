#pragma once
// The game's own small widgets, for callers that use several: the comic bubble, the eyelids,
// the eye aperture, click feedback, the inner-voice caption and the screen filter.
#include "game/hud/click_feedback.h"
#include "game/hud/comic_bubble.h"
#include "game/hud/eye_view.h"
#include "game/hud/eyelids.h"
#include "game/hud/history_panel.h"
#include "game/hud/inner_monologue.h"
#include "game/hud/world_filter.h"
