#pragma once
// The synthesiser's data folder as the game's voices need it: the installed data, linked entry
// by entry (nothing copied), with the game's own voice variants written beside the installed
// ones. The synthesiser is then started on it instead of the installed folder.
#include <filesystem>
#include <string>

namespace yt::voices {

// The installed "espeak-ng-data" folder: under $ESPEAK_DATA_PATH when that is set (as the
// library itself looks), else where the library was installed.
std::filesystem::path installed_synth_data();

// Lays out `folder`/espeak-ng-data from `installed` and the game's variants (voices/!v/yt_*).
// Run again, it mends only what differs, so runs that share the folder never see it half made.
// False with *error (naming the path) when the installed data is missing or a link cannot be
// made.
bool prepare_synth_data(const std::filesystem::path& folder, const std::filesystem::path& installed,
                        std::string* error);

}  // namespace yt::voices
