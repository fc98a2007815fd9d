/*
 * Writes pictures to disk and collects one manifest entry for each in sprites_, keyed by relative
 * path. The entries reach sprites.json only when writeManifest runs, so it has to follow the last
 * save.
 */
#include "sprite_writer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pz::artgen {

SpriteWriter::SpriteWriter(std::string outDir) : outDir_(std::move(outDir)) {}

void SpriteWriter::save(const std::string& rel, const Image& img, const SpriteInfo& info) {
    // Both checks come before any disk access, so a repeated or blank sprite leaves existing files
    // alone.
    if (sprites_.contains(rel)) throw std::logic_error("artgen: sprite drawn twice: " + rel);
    if (!img.anyOpaque()) throw std::logic_error("artgen: sprite is blank: " + rel);
    fs::path path = fs::path(outDir_) / rel;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec)
        throw std::runtime_error("artgen: cannot create folder " + path.parent_path().string() + ": " + ec.message());
    img.savePng(path.string());
    nlohmann::json entry = {{"pixelsPerUnit", info.pixelsPerUnit}, {"pivot", {info.pivot[0], info.pivot[1]}}};
    // The border is left out when it is all zero, meaning not sliced.
    if (info.border != std::array<int, 4>{0, 0, 0, 0})
        entry["border"] = {info.border[0], info.border[1], info.border[2], info.border[3]};
    sprites_[rel] = entry;
}

void SpriteWriter::writeManifest() const {
    nlohmann::json doc = {
        {"version", 1}, {"defaults", {{"pixelsPerUnit", 100}, {"pivot", {0.5, 0.5}}}}, {"sprites", sprites_}};
    fs::path path = fs::path(outDir_) / "sprites.json";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << '\n';
    // Closing flushes the buffer, so the test below also catches late write errors.
    out.close();
    if (!out) throw std::runtime_error("artgen: cannot write " + path.string());
}

}  // namespace pz::artgen
