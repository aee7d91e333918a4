#pragma once
// The five friends as the painter draws them, in the clothes of each time of the story.
#include "tools/figures/figure_look.h"

namespace yt::figures {

enum class Era {
  Present,      // the study, tonight
  Island,       // seven years ago: the cabin, the hotel, the flat
  GameNight,    // eleven years ago
  Teen,         // fifteen and sixteen years ago
};

Look tang_ruoheng(Era era);
Look han_mu(Era era);
Look han_yu(Era era);
Look su_qing(Era era);
Look zheng_qi(Era era);
// 郑绮 at the hotel door that night wears her dark coat.
Look zheng_qi_coat();

}  // namespace yt::figures
