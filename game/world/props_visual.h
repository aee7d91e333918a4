#pragma once
// Prop visuals: the props the world builds from plain shapes are placeholders with a collider
// and an item id; a prop visual hides the placeholder shapes and puts a model in their place,
// so picking and bubble placement keep working while the picture improves. Each visual is a
// stateless operation; running one twice does not add a second model. The dressing sequence
// calls them in its fixed order, with the world's scale, height and turn corrections.
#include <string>

#include "engine/scene/node3d.h"

namespace yt::game {

class Room;

// Model and scene paths.
inline constexpr const char* PHONE_MODEL = "assets/models/phone-shell-game-v3.glb";
inline constexpr const char* HEADPHONES_MODEL = "assets/models/headphones-v1.glb";
inline constexpr const char* CUP_MODEL = "assets/models/cup-v4-local-rebuild.glb";
inline constexpr const char* CONTROLLER_MODEL = "assets/models/controller-v1-game-candidate.glb";
inline constexpr const char* CARD_TIN_MODEL = "assets/models/card-tin-v1.glb";
inline constexpr const char* WALLET_CLOSED_MODEL = "assets/models/wallet-v1-closed-game.glb";
inline constexpr const char* WALLET_OPEN_MODEL = "assets/models/wallet-v1-open-local.glb";
inline constexpr const char* KEYS_TRAY_SCENE = "assets/models/keys-tray-v1/tray/tray-v2-reuse";
inline constexpr const char* KEYS_MODEL = "assets/models/keys-tray-v1/keys-v1-game.glb";
inline constexpr const char* MEAL_SCENE = "assets/meal_props/meal-v1";
inline constexpr const char* PAPER_FOLDER_SHELLS = "assets/paper_folder_shells/models/";

// --- one visual per prop ------------------------------------------------------------------------
namespace PhoneVisual { void apply(Room& world, Node3D& phone); }
namespace HeadphonesVisual { void apply(Room& world, Node3D& headphones); }
namespace CupVisual { void apply(Room& world, Node3D& cup); }
namespace ControllerVisual { void apply(Room& world, Node3D& controller); }
namespace CardTinVisual { void apply(Room& world, Node3D& tin); }
namespace WalletVisual { void apply(Room& world, Node3D& wallet, bool open); }
namespace KeysTrayVisual { void apply(Room& world, Node3D& keys, bool keys_shown); }
namespace MealFit { void apply(Room& world); }
namespace PaperFolderFit { void apply(Room& world); }

// --- the study's sequence steps ----------------------------------------------------------------
// Phone, headphones, cup, controller, card tin, wallet and paper folders, with corrections.
void apply_study_prop_visuals(Room& world);
// Small turns that make the table look laid by hand.
void apply_study_table_turns(Room& world);
// The medical note becomes a single short page on the study table.
void move_medical_note_to_table(Room& world);
// Memories: the cup (S01), the watch (S02 on the table, S03 in the display) and the open wallet (S06).
void apply_memory_prop_visuals(Room& world);

}  // namespace yt::game
