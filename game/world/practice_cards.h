#pragma once
// The cards of the practice memories.
//
// S02 (the card practice): the `cards` box carries one practice card, face down. The controller
// calls `Room::reveal_practice_card()` when the reveal line plays ("翻开的正是黑桃五" /
// "摊开手里的牌，是方块七") and again after rebuilding S02 once the face was revealed.
//
// S01 at step P04 (the draw): five drawing cards under "DrawCards", hidden until staged. The
// controller calls `Room::stage_draw_cards(phase)`:
//   "shown"   when 苏晴 lays them out   ("苏晴拿出四张二和一张鬼牌") -> a face-up row
//   "shuffle" when 韩屿 tidies them    ("我来理一下牌。")          -> a face-down stack
//   "dealt"   when everyone draws      ("五人各取一张")             -> one card at each place,
//                                                                    苏晴 holds the small joker
// Any other phase lays them out as the face-up row.
//
// `CardFaces` names the card pictures (assets/playing_card_faces_v1/textures/<code>.png).
#include <map>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/scene/material.h"
#include "engine/scene/node3d.h"

namespace yt::game {

class Room;

namespace CardFaces {
inline constexpr const char* ROOT = "assets/playing_card_faces_v1";
// Owner of a drawing card -> the face code of its picture.
const std::map<std::string, std::string>& owner_to_code();
std::string texture(const std::string& code);
// A fresh material showing the code's picture (nearest, no repeat, cut out at 0.5).
std::shared_ptr<StandardMaterial> material(const std::string& code);
// Puts the pictures on the authored practice card of S02 (its "FaceSuccess", "FaceFailure" and
// "Back"); the report lists what was dressed.
VariantDict apply_practice(Node3D& scene);
}  // namespace CardFaces

// Owners of the drawing cards in their fixed order.
inline constexpr const char* DRAW_CARD_OWNERS[] = {"唐若衡", "韩暮", "韩屿", "郑绮", "苏晴"};

// The placeholder practice card under the S02 `cards` prop: face down, its face ("♠5", or "♦7"
// at step P05B) a hidden label.
Node3D* add_practice_card(Room& world, Node3D& cards, const std::string& step);
// The hidden "DrawCards" set under the world's room (S01, step P04).
Node3D* add_draw_cards(Room& world);

}  // namespace yt::game
