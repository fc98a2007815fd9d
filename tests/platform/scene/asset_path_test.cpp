// The one check every loader puts a data file's path through, over the paths crafted files use.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/scene/asset_path.h"
#include "platform/scene/assets.h"
#include "tests/support/harness.h"

namespace pz::test {
namespace {

namespace fs = std::filesystem;

TEST(AssetPath, PathsLeadingOutOrAtNoFileAreRefusedAndOthersResolveInside) {
    TempDir assets, outside;
    const fs::path root = assets.path;
    fs::create_directories(root / "sprites/sub");
    std::ofstream(root / "sprites/a.png") << "png";
    std::ofstream(outside.path + "/secret") << "secret";
    fs::create_symlink(outside.path + "/secret", root / "sprites/out.png");
    fs::create_symlink(outside.path, root / "sprites/outdir");
    fs::create_symlink(root / "sprites/a.png", root / "sprites/alias.png");
    ASSERT_EQ(::mkfifo((root / "sprites/pipe.png").c_str(), 0600), 0);
    const std::string before = Assets::root();
    Assets::setRoot(assets.path);
    struct Case {
        std::string path, fromDir;
        const char* refused;  // null: resolves to `resolves`
        std::string resolves;
    };
    const std::string sprites = (root / "sprites").string();
    const Case cases[] = {
        {"sprites/a.png", "", nullptr, "sprites/a.png"},
        {"a.png", sprites, nullptr, "sprites/a.png"},
        {"sub/../a.png", sprites, nullptr, "sprites/a.png"},
        {"sprites/alias.png", "", nullptr, "sprites/alias.png"},
        {"sprites/yok.png", "", nullptr, "sprites/yok.png"},  // not there: the caller says so
        {"../x.png", "", "leads out of the assets folder", ""},
        {"../../../../../../etc/passwd", sprites, "leads out of the assets folder", ""},
        {"sprites/../../x.png", "", "leads out of the assets folder", ""},
        {"sprites/out.png", "", "leads out of the assets folder", ""},
        {"sprites/outdir/secret", "", "leads out of the assets folder", ""},
        {".", "", "leads out of the assets folder", ""},
        {"/etc/passwd", "", "is absolute", ""},
        {"/dev/zero", sprites, "is absolute", ""},
        {std::string("sprites/a.png\0.x", 16), "", "holds a NUL byte", ""},
        {"", "", "an empty path", ""},
        {"sprites/pipe.png", "", "names a device or special file", ""},
        {"sprites/sub", "", "names a folder", ""},
        {std::string(5000, 'a'), "", "cannot be", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shownAssetPath(c.path));
        try {
            const std::string full = assetPath(c.path, c.fromDir);
            EXPECT_EQ(c.refused, nullptr) << "resolved to " << full;
            EXPECT_EQ(full, (root / c.resolves).lexically_normal().string());
        } catch (const AssetPathError& e) {
            ASSERT_NE(c.refused, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\0'), std::string::npos) << "a NUL shows as \\0";
        }
    }
    Assets::setRoot(before);
}

}  // namespace
}  // namespace pz::test
