#include "platform/engine/log.h"

#include <cstdio>

namespace pz {
namespace {
struct LogState {
    std::vector<std::string> lines;
    FILE* file = nullptr;
    bool quiet = false;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& state() {
    static LogState s;
    return s;
}
constexpr size_t kMaxLines = 10000;
}  // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin(), s.lines.begin() + kMaxLines / 2);
    s.lines.emplace_back(line);
    if (s.quiet) return;
    FILE* out = s.file ? s.file : stderr;
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

const std::vector<std::string>& Log::lines() { return state().lines; }

bool Log::contains(std::string_view fragment) {
    for (auto& l : state().lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::clear() { state().lines.clear(); }

void Log::setFile(const std::string& path) {
    auto& s = state();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::setQuiet(bool quiet) { state().quiet = quiet; }

}  // namespace pz
