#include "tools/figures/figure_catalogue.h"

#include <cmath>

#include "tools/figures/figure_painter.h"
#include "tools/figures/friends.h"

namespace yt::figures {

namespace {

constexpr const char* kHanMu = "韩暮";
constexpr const char* kHanYu = "韩屿";
constexpr const char* kSuQing = "苏晴";
constexpr const char* kZhengQi = "郑绮";

// Memory figures are drawn life size: 400 pixels per metre, 0.0025 m per pixel.
constexpr double kMemoryScale = 400;
constexpr double kMemoryPixelSize = 1.0 / kMemoryScale;
// The study figures seated across the table are drawn larger than life so that they read at
// the low resolution of the view. A friend who stands up is life size: beside the player or
// by the shelf, an enlarged figure would tower over the room and lose its head above the view.
constexpr double kStudySeatedEnlargement = 1.4;
constexpr double kStudyStandingScale = 560;
constexpr double kStudyStandingPixelSize = 1.0 / kStudyStandingScale;

double figure_bottom(const Look& look, const Pose& pose) {
  const double u = look.height / 1.72;
  switch (pose.body) {
    case Body::Seated: return -0.49 * u;
    case Body::Standing: return -0.01 * u;
    case Body::FloorSeated: return -0.36 * u;
  }
  return 0;
}

// An image just large enough for the figure, with a clear margin all round.
FigureImage fitted(std::string path, const Look& look, const Pose& pose, double scale) {
  const double u = look.height / 1.72;
  const int margin = static_cast<int>(std::ceil(0.05 * scale));
  const double half_width = 0.36 * u;
  FigureImage image;
  image.path = std::move(path);
  image.look = look;
  image.pose = pose;
  image.px_per_metre = scale;
  image.width = 2 * static_cast<int>(std::ceil(half_width * scale)) + 2 * margin;
  const double top = figure_top(look, pose);
  const double bottom = figure_bottom(look, pose);
  image.height = static_cast<int>(std::ceil((top - bottom) * scale)) + 2 * margin;
  image.contact = {image.width / 2.0, margin + std::round(top * scale)};
  return image;
}

Pose seated(double turn, Hands hands = Hands::Lap) {
  Pose p;
  p.body = Body::Seated;
  p.hands = hands;
  p.turn = turn;
  return p;
}

Pose standing(double turn, Hands hands = Hands::Sides) {
  Pose p;
  p.body = Body::Standing;
  p.hands = hands;
  p.turn = turn;
  return p;
}

IndexEntry memory_entry(const char* scene, const char* id, const std::string& image, const char* pose_text) {
  IndexEntry e;
  e.section = IndexEntry::Section::Memory;
  e.group = scene;
  e.id = id;
  e.image = image;
  e.pose = pose_text;
  e.pixel_size = kMemoryPixelSize;
  return e;
}

}  // namespace

std::string frame_path(const std::string& closed_path, const char* frame) {
  const std::string closed_name = "/closed.png";
  if (closed_path.size() > closed_name.size() &&
      closed_path.compare(closed_path.size() - closed_name.size(), closed_name.size(), closed_name) == 0) {
    return closed_path.substr(0, closed_path.size() - closed_name.size()) + "/" + frame + ".png";
  }
  const auto dot = closed_path.rfind(".png");
  return closed_path.substr(0, dot) + "-" + frame + ".png";
}

std::string FigureImage::half_path() const { return frame_path(path, "half"); }
std::string FigureImage::open_path() const { return frame_path(path, "open"); }

const FigureImage* Catalogue::find(const std::string& path) const {
  for (const auto& image : images)
    if (image.path == path) return &image;
  return nullptr;
}

Catalogue build_catalogue() {
  Catalogue c;
  auto add = [&](FigureImage image) -> std::string {
    c.images.push_back(std::move(image));
    return c.images.back().path;
  };

  // --- The study: the four built-in seated images keep the frames the world knows by heart.
  struct BuiltIn {
    const char* file;
    const char* id;
    const char* pose_key;
    std::array<int, 4> region;
    Point contact;
    double pixel_size;
    Look look;
    double turn;
  };
  const std::string study = "assets/study_visual/characters/";
  const BuiltIn built_in[] = {
      {"han_mu_front.png", kHanMu, "front", {214, 112, 654, 1329}, {541, 930}, (1.57 * 1.15 * 1.25) / 1329,
       han_mu(Era::Present), 0.0},
      {"han_mu_toward_zheng_qi.png", kHanMu, "inward", {219, 119, 671, 1328}, {548, 936}, 0.00169307948090136,
       han_mu(Era::Present), 0.5},
      // 郑绮's front figure is mirrored by the world, so she is drawn turned the other way.
      {"zheng_qi_front_candidate.png", kZhengQi, "front", {153, 98, 776, 1380}, {540, 960}, 0.00162001664284617,
       zheng_qi(Era::Present), 0.18},
      {"zheng_qi_toward_han_mu.png", kZhengQi, "inward", {190, 99, 746, 1378}, {542, 952}, 0.00161533453501761,
       zheng_qi(Era::Present), -0.5},
  };
  for (const BuiltIn& b : built_in) {
    FigureImage image;
    image.path = study + b.file;
    image.width = 1088;
    image.height = 1480;
    image.look = b.look;
    image.pose = seated(b.turn);
    image.px_per_metre = kStudySeatedEnlargement / b.pixel_size;
    image.contact = b.contact;
    add(image);
    IndexEntry e;
    e.section = IndexEntry::Section::Present;
    e.group = b.id;
    e.pose_key = b.pose_key;
    e.id = b.id;
    e.pose = std::string("seated_") + b.pose_key;
    e.image = image.path;
    e.pixel_size = b.pixel_size;
    c.entries.push_back(e);
  }
  struct Standing {
    const char* file;
    const char* id;
    Look look;
    double turn;
  };
  const Standing study_standing[] = {
      {"han_mu_standing.png", kHanMu, han_mu(Era::Present), 0.25},
      {"zheng_qi_standing.png", kZhengQi, zheng_qi(Era::Present), -0.2},
  };
  for (const Standing& s : study_standing) {
    const std::string path = add(fitted(study + s.file, s.look, standing(s.turn), kStudyStandingScale));
    IndexEntry e;
    e.section = IndexEntry::Section::Present;
    e.group = s.id;
    e.pose_key = "standing";
    e.id = s.id;
    e.pose = "standing";
    e.image = path;
    e.pixel_size = kStudyStandingPixelSize;
    c.entries.push_back(e);
  }

  // --- Memories.
  const std::string mem = "assets/characters/";
  // S01, the cabin dinner: everyone turned a little towards the middle of the table.
  const std::string su_s01 = add(fitted(mem + "S01/su-qing-seated.png", su_qing(Era::Island), seated(-0.22), kMemoryScale));
  // 苏晴 holding the small joker: the same frame as her seated figure, only the image changes.
  FigureImage joker = *c.find(su_s01);
  joker.path = "assets/su_card_hold_v1/su-qing-hold-joker/closed.png";
  joker.pose.hands = Hands::Joker;
  add(joker);
  {
    IndexEntry e = memory_entry("S01", kSuQing, su_s01, "seated");
    e.region_also.push_back(joker.path);
    c.entries.push_back(e);
  }
  const std::string yu_s01 = add(fitted(mem + "S01/han-yu-seated.png", han_yu(Era::Island), seated(0.15), kMemoryScale));
  c.entries.push_back(memory_entry("S01", kHanYu, yu_s01, "seated"));
  const std::string zq_s01 = add(fitted(mem + "S01/zheng-qi-seated.png", zheng_qi(Era::Island), seated(-0.15), kMemoryScale));
  c.entries.push_back(memory_entry("S01", kZhengQi, zq_s01, "seated"));
  const std::string mu_s01 = add(fitted(mem + "S01/han-mu-seated.png", han_mu(Era::Island), seated(0.3), kMemoryScale));
  {
    // At the far left end of the table his face would meet the window's edge and "返回" on
    // a 3:2 window: he sits a little further along his seat, in the plane it is cut to.
    IndexEntry e = memory_entry("S01", kHanMu, mu_s01, "seated");
    e.contact_shift = std::array<double, 3>{0.09, -0.04, -0.054};
    c.entries.push_back(e);
  }

  // 苏晴 standing up to borrow the cup: feet on the floor under her seat.
  {
    const std::string cup = add(fitted("assets/su_cup_hold_v1/closed.png", su_qing(Era::Island),
                                        standing(-0.2, Hands::Cup), kMemoryScale));
    IndexEntry e = memory_entry("", kSuQing, cup, "standing-hold-cup");
    // Upright under her seat her head would stand above the seated eye's view, under "菜单":
    // she leans in over the table, her head lower and nearer its middle.
    e.contact_shift = std::array<double, 3>{-0.25, -0.3, 0.0};
    e.section = IndexEntry::Section::Action;
    e.group = "borrow_cup";
    e.drawn_controller = false;
    c.entries.push_back(e);
  }

  // S02 and S03: 韩屿 at sixteen and fifteen.
  const std::string yu_s02 = add(fitted(mem + "S02/han-yu-seated.png", han_yu(Era::Teen), seated(0.0), kMemoryScale));
  c.entries.push_back(memory_entry("S02", kHanYu, yu_s02, "seated"));
  const std::string yu_s03 = add(fitted(mem + "S03/han-yu-standing.png", han_yu(Era::Teen), standing(0.3), kMemoryScale));
  {
    // Standing at the counter's left end he would stand at the top-left corner of the shop's
    // view, his head under "返回" on every window: a step along the counter and back from the
    // player brings his face into the open wall of clocks.
    IndexEntry e = memory_entry("S03", kHanYu, yu_s03, "standing");
    e.contact_shift = std::array<double, 3>{0.2, 0.0, -0.15};
    c.entries.push_back(e);
  }

  // S04, game night: the sofa three look towards the television on the left; 韩屿's picture
  // faces right because the stage mirrors it. 韩暮 sits on the floor in a picture of his own.
  {
    FigureImage floor;
    floor.path = mem + "S04-floor-v3/han-mu-floor-shoes-v3.png";
    floor.width = 1254;
    floor.height = 1254;
    floor.look = han_mu(Era::GameNight);
    floor.pose.body = Body::FloorSeated;
    floor.pose.hands = Hands::Controller;
    floor.pose.turn = -0.4;
    // Scaled so that the hair reaches row 67 and the hips rest on (764, 930), where the floor
    // fit expects them.
    floor.px_per_metre = (930.0 - 67.0) / figure_top(floor.look, floor.pose);
    floor.contact = {764, 930};
    floor.speaking_frames = false;
    const std::string path = add(floor);
    IndexEntry e = memory_entry("S04", kHanMu, path, "floor_seated_controller");
    e.pixel_size = 1.0 / floor.px_per_metre;
    e.drawn_controller = true;
    c.entries.push_back(e);
  }
  struct Sofa {
    const char* file;
    const char* id;
    Look look;
    double turn;
  };
  const Sofa sofa[] = {
      {"S04/han-yu-sofa-controller.png", kHanYu, han_yu(Era::GameNight), 0.45},
      {"S04/su-qing-sofa-controller.png", kSuQing, su_qing(Era::GameNight), -0.45},
      {"S04/zheng-qi-sofa-controller.png", kZhengQi, zheng_qi(Era::GameNight), -0.4},
  };
  for (const Sofa& s : sofa) {
    const std::string path = add(fitted(mem + s.file, s.look, seated(s.turn, Hands::Controller), kMemoryScale));
    IndexEntry e = memory_entry("S04", s.id, path, "seated_controller");
    e.drawn_controller = true;
    c.entries.push_back(e);
  }

  // S05, the hotel doorway: 韩暮 on the left and 郑绮 on the right, turned to each other.
  const std::string mu_s05 = add(fitted(mem + "S05/han-mu-standing.png", han_mu(Era::Island), standing(0.6), kMemoryScale));
  c.entries.push_back(memory_entry("S05", kHanMu, mu_s05, "standing"));
  const std::string zq_s05 = add(fitted(mem + "S05/zheng-qi-standing.png", zheng_qi_coat(), standing(-0.6), kMemoryScale));
  c.entries.push_back(memory_entry("S05", kZhengQi, zq_s05, "standing"));

  // S06, the flat: 苏晴 packing the bag at the table.
  const std::string su_s06 = add(fitted(mem + "S06/su-qing-seated.png", su_qing(Era::Island), seated(0.1), kMemoryScale));
  c.entries.push_back(memory_entry("S06", kSuQing, su_s06, "seated"));
  return c;
}

}  // namespace yt::figures
