#pragma once
// How a text is laid out: shared by world texts and UI texts.
#include "platform/engine/math.h"

namespace pz {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextStyle {
    float size = 28;  // window pixels
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextAnchor align = TextAnchor::UpperLeft;
    bool bold = false;
    /// Wrap at the rectangle's width.
    bool wrap = true;
    /// Arabic: shaped right to left in the Arabic font (setting "arabicFontPath").
    bool rtl = false;
    /// An outline of `outlineWidth` window pixels all round, under the letters (none when 0 or
    /// see-through).
    Color outline{0, 0, 0, 0};
    int outlineWidth = 0;
};

/// The names scene files use for TextAnchor.
#define PZ_TEXT_ANCHOR_NAMES                                                                              \
    {                                                                                                     \
        {"UpperLeft", pz::TextAnchor::UpperLeft}, {"UpperCenter", pz::TextAnchor::UpperCenter},           \
            {"UpperRight", pz::TextAnchor::UpperRight}, {"MiddleLeft", pz::TextAnchor::MiddleLeft},       \
            {"MiddleCenter", pz::TextAnchor::MiddleCenter}, {"MiddleRight", pz::TextAnchor::MiddleRight}, \
            {"LowerLeft", pz::TextAnchor::LowerLeft}, {"LowerCenter", pz::TextAnchor::LowerCenter}, {     \
            "LowerRight", pz::TextAnchor::LowerRight                                                      \
        }                                                                                                 \
    }

}  // namespace pz
