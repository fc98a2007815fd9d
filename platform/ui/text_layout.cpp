#include "platform/ui/text_layout.h"

#include "platform/render/utf8.h"

namespace pz::ui {
namespace {

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == sep) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// A run wider than the line is cut between code points, as late as it still fits.
void breakRun(std::string_view word, float maxWidth, const MeasureFn& measure, std::vector<std::string>& out,
              std::string& line) {
    for (char32_t cp : utf8::decode(word)) {
        std::string next = line + utf8::encode(cp);
        if (!line.empty() && measure(next) > maxWidth) {
            out.push_back(line);
            line = utf8::encode(cp);
        } else {
            line = std::move(next);
        }
    }
}

// A word wider than the line breaks after its hyphens where it can ("rabbil-" / "'ālamīn"),
// else between code points.
void breakWord(std::string_view word, float maxWidth, const MeasureFn& measure, std::vector<std::string>& out,
               std::string& line) {
    size_t start = 0;
    while (start < word.size()) {
        size_t dash = word.find('-', start);
        size_t end = dash == std::string_view::npos ? word.size() : dash + 1;
        std::string_view piece = word.substr(start, end - start);
        start = end;
        if (measure(line + std::string(piece)) <= maxWidth) {
            line += piece;
            continue;
        }
        if (!line.empty() && measure(piece) <= maxWidth) {
            out.push_back(line);
            line = std::string(piece);
            continue;
        }
        breakRun(piece, maxWidth, measure, out, line);
    }
}

}  // namespace

std::vector<std::string> wrapLines(std::string_view text, float maxWidth, const MeasureFn& measure) {
    std::vector<std::string> out;
    for (std::string_view para : split(text, '\n')) {
        std::string line;
        for (std::string_view word : split(para, ' ')) {
            if (word.empty()) continue;
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (measure(candidate) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) out.push_back(line);
            line.clear();
            if (measure(word) <= maxWidth)
                line = std::string(word);
            else
                breakWord(word, maxWidth, measure, out, line);
        }
        out.push_back(line);  // an empty paragraph keeps its blank line
    }
    return out;
}

}  // namespace pz::ui
