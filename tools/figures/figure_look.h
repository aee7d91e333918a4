#pragma once
// What a painted friend looks like and how they are posed in one picture.
#include <string>

#include "tools/figures/paint_colour.h"

namespace yt::figures {

enum class HairStyle { ShortNeat, MessyFringe, LongLoose, Bob, ShortTousled };
enum class Garment { ButtonShirt, Sweater, TShirt, Cardigan, Blouse, Coat };

struct Look {
  std::string key;          // file-name stem, e.g. "han-mu"
  Rgb skin, hair, shirt, inner, trousers, shoes, lips;
  HairStyle hair_style = HairStyle::ShortNeat;
  Garment garment = Garment::ButtonShirt;
  double height = 1.72;     // metres, standing
  double shoulders = 0.2;   // half width at the shoulders, metres for a 1.72 m person
  bool feminine = false;
  bool glasses = false;
  bool earrings = false;
};

enum class Body { Seated, Standing, FloorSeated };
enum class Hands { Lap, Sides, Controller, Cup, Joker };
enum class Mouth { Closed, Half, Open, Smile };

struct Pose {
  Body body = Body::Seated;
  Hands hands = Hands::Lap;
  // -1 .. 1: how far the figure is turned towards the viewer's left (negative) or right.
  double turn = 0;
  Mouth mouth = Mouth::Closed;
  bool eyes_down = false;
};

struct Point {
  double x = 0, y = 0;
};

}  // namespace yt::figures
