#include "tests/support/asset_mirror.h"

#include <filesystem>
#include <system_error>

namespace pz::test {
namespace fs = std::filesystem;

void mirrorAssets(const std::string& from, const std::string& to, const std::set<std::string>& except) {
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path rel = it->path().lexically_relative(from);
        if (it.depth() == 0 && except.count(rel.string())) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        const fs::path dst = fs::path(to) / rel;
        if (it->is_directory()) {
            fs::create_directories(dst);
            continue;
        }
        std::error_code ec;
        fs::create_hard_link(it->path(), dst, ec);
        if (ec) fs::copy_file(it->path(), dst, fs::copy_options::overwrite_existing);
    }
}

}  // namespace pz::test
