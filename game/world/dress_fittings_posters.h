#pragma once
// The study's wall posters: an authored scene (assets/S00-posters-v1/S00-posters) hung on the
// room shell once per build.
#include <string>

namespace yt {
class Node3D;
class ResourceRoots;
}  // namespace yt

namespace yt::game::StudyPosters {

inline constexpr const char* FOLDER = "assets/S00-posters-v1";
inline constexpr const char* NODE = "S00PostersV1";

// The posters node under `shell` (installed now or earlier); null when the scene cannot be
// read (logged with the file and what was wrong).
Node3D* apply(Node3D& shell, const ResourceRoots& roots, const std::string& folder = FOLDER);

}  // namespace yt::game::StudyPosters
