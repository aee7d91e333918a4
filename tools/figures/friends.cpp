/*
 * Builds each friend's Look by value, starting from base's shared skin, lips, shoe and inner
 * colours and overwriting what differs. The era is tested against a single value in each function,
 * so any era without its own case takes the other branch's colours, clothes or sizes. No state is
 * kept between calls, so they can run in any order.
 */
#include "tools/figures/friends.h"

namespace yt::figures {

namespace {
Look base(const char* key) {
  Look l;
  l.key = key;
  l.skin = hex("c9a283");
  l.lips = hex("a8705f");
  l.shoes = hex("2f2c29");
  l.inner = hex("e2d9c4");
  return l;
}
}  // namespace

Look tang_ruoheng(Era era) {
  Look l = base("tang-ruoheng");
  l.hair = hex("2a2826");
  l.hair_style = HairStyle::ShortTousled;
  l.garment = Garment::Sweater;
  l.shirt = era == Era::Present ? hex("4f5866") : hex("5a6472");
  l.trousers = hex("34373d");
  l.height = 1.75;
  l.shoulders = 0.2;
  l.glasses = true;
  return l;
}

Look han_mu(Era era) {
  Look l = base("han-mu");
  l.skin = hex("c29a7a");
  l.hair = hex("242220");
  l.hair_style = HairStyle::ShortNeat;
  l.garment = era == Era::GameNight ? Garment::Sweater : Garment::ButtonShirt;
  l.shirt = hex("65716c");
  l.trousers = hex("33363a");
  l.height = 1.81;
  l.shoulders = 0.222;
  return l;
}

// Teen is the one era with its own values: 1.66 m tall with 0.185 shoulders, against 1.77 m and
// 0.2 in the other three.
Look han_yu(Era era) {
  Look l = base("han-yu");
  l.hair = hex("2e2a27");
  l.hair_style = HairStyle::MessyFringe;
  l.garment = era == Era::Teen ? Garment::TShirt : Garment::Sweater;
  l.shirt = hex("54717b");
  l.trousers = era == Era::Teen ? hex("3f4a57") : hex("3a3f47");
  l.height = era == Era::Teen ? 1.66 : 1.77;
  l.shoulders = era == Era::Teen ? 0.185 : 0.2;
  return l;
}

Look su_qing(Era era) {
  Look l = base("su-qing");
  l.skin = hex("d1ab8c");
  l.hair = hex("3a2a22");
  l.hair_style = HairStyle::LongLoose;
  l.garment = Garment::Cardigan;
  l.shirt = hex("9c7852");
  l.inner = era == Era::GameNight ? hex("d9d2c0") : hex("e6dcc6");
  l.trousers = hex("46403c");
  l.lips = hex("b26a5e");
  l.height = 1.64;
  l.shoulders = 0.182;
  l.feminine = true;
  return l;
}

Look zheng_qi(Era era) {
  Look l = base("zheng-qi");
  l.skin = hex("cfa98a");
  l.hair = hex("1f1d1e");
  l.hair_style = HairStyle::Bob;
  l.garment = Garment::Blouse;
  l.shirt = hex("8a7864");
  l.inner = hex("ddd3bf");
  l.trousers = era == Era::Present ? hex("3b3936") : hex("403c3a");
  l.lips = hex("a9645a");
  l.height = 1.63;
  l.shoulders = 0.18;
  l.feminine = true;
  l.earrings = era == Era::Present;
  return l;
}

// Starts from the Island look, then moves the blouse colour 8a7864 from shirt to inner so it shows
// under the coat. Keep that value equal to the shirt in zheng_qi.
Look zheng_qi_coat() {
  Look l = zheng_qi(Era::Island);
  l.garment = Garment::Coat;
  l.shirt = hex("354048");
  l.inner = hex("8a7864");
  return l;
}

}  // namespace yt::figures
