#pragma once
// Word wrapping for long UI texts: lines break at spaces and at '\n', and inside a word only
// when that word alone is wider than the line (after a hyphen where it has one), so every line
// fits the width it is given.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pz::ui {

/// Width of a run of text in the caller's units.
using MeasureFn = std::function<float(std::string_view)>;

std::vector<std::string> wrapLines(std::string_view text, float maxWidth, const MeasureFn& measure);

}  // namespace pz::ui
