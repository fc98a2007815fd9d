// Placeholder art: every sprite the game's scenes use, drawn from flat shapes.
#pragma once

#include <cstddef>
#include <string>

namespace pz::artgen {

// Draws every sprite into outDir (folders are created) and writes
// outDir/sprites.json. Same bytes every run. Returns the number of PNG files.
// Throws std::runtime_error with the failing path when a file cannot be written.
std::size_t generateAll(const std::string& outDir);

}  // namespace pz::artgen
