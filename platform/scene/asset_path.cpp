#include "platform/scene/asset_path.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/outside_text.h"
#include "platform/scene/assets.h"

namespace pz {
namespace fs = std::filesystem;

std::string shownAssetPath(std::string_view named) {
    std::string s;
    for (char c : named.substr(0, 160)) {
        if (c == '\0')
            s += "\\0";
        else
            s += c;
    }
    if (named.size() > 160) s += "... (" + std::to_string(named.size()) + " characters)";
    return "\"" + validUtf8(s) + "\"";
}

std::string assetPath(std::string_view named, const std::string& fromDir) {
    auto refuse = [&](const std::string& why) { throw AssetPathError("path " + shownAssetPath(named) + " " + why); };
    if (named.empty()) throw AssetPathError("an empty path");
    if (named.find('\0') != std::string_view::npos) refuse("holds a NUL byte");
    if (named.front() == '/') refuse("is absolute; data files name their files under the assets folder");
    const fs::path root = fs::path(Assets::root());
    const fs::path full = ((fromDir.empty() ? root : fs::path(fromDir)) / fs::path(named)).lexically_normal();
    // Where it really lands: "..", and every link on the way, resolved.
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(full, ec);
    if (ec) refuse("cannot be resolved (" + ec.message() + ")");
    const fs::path realRoot = fs::weakly_canonical(root, ec);
    if (ec)
        refuse("cannot be checked: the assets folder " + root.string() + " cannot be resolved (" + ec.message() + ")");
    const fs::path inside = real.lexically_relative(realRoot);
    if (inside.empty() || *inside.begin() == ".." || inside == ".") refuse("leads out of the assets folder");
    const fs::file_status st = fs::status(real, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        refuse("cannot be read (" + ec.message() + ")");
    if (fs::exists(st) && !fs::is_regular_file(st))
        refuse(fs::is_directory(st) ? "names a folder, not a file" : "names a device or special file, not a file");
    return full.string();
}

}  // namespace pz
