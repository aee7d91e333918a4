#pragma once
// The bed of room 203 (S05) that the player lies in: the memory is seen from the pillow, so the
// bed is mostly the quilt in the lower part of the view, rising over the player's body towards
// the footboard, with the open door beyond it. `apply` dresses "Geometry/Bed" of the loaded
// scene (quilt with folds, the turned-back edge, the pillow's corner, the footboard) and fits the
// open door "Geometry/Doorway/OpenLeaf" to its doorway: the leaf turns about the hinge post's face
// instead of about a point inside the post.
// `fit_accessories` runs after the bedside rug and the door hardware are placed and keeps the
// rug beside the bed, flat on the floor. Neither moves the eye or the figure anchors.
#include "engine/scene/node3d.h"

namespace yt::game::BedVisual {

void apply(Node3D& scene);
void fit_accessories(Node3D& scene);

}  // namespace yt::game::BedVisual
