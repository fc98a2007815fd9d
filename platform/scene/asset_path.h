#pragma once
// Paths that data files name (a scene's sprite, a map's tileset, a tileset's image, a template,
// a sound, a text table) are the files' authors' word, not the game's: each one is resolved here,
// by every loader, before anything is opened.
#include <stdexcept>
#include <string>
#include <string_view>

namespace pz {

/// A path a data file named that the game will not open; what() says why, and the caller puts
/// the file and the field in front.
struct AssetPathError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The full path of `named`, relative to `fromDir` (a folder inside the assets folder, as a full
/// path; empty: the assets folder itself). Throws AssetPathError when `named` is empty, absolute
/// or holds a NUL, when it leads out of the assets folder once ".." and symbolic links are
/// resolved, or when it names something that is not a regular file (a folder, a device, a pipe).
/// A path to nothing yet is returned as it is: the caller says "not found" in its own words.
std::string assetPath(std::string_view named, const std::string& fromDir = {});

/// `named` as an error line shows it: valid UTF-8, a NUL as \0, a long one cut.
std::string shownAssetPath(std::string_view named);

}  // namespace pz
