#pragma once
// The engine's log: plain lines. Kept in memory so tests can read them.
#include <string>
#include <string_view>
#include <vector>

namespace pz {

class Log {
  public:
    static void write(std::string_view line);
    /// Every line written since the last clear(), oldest first (capped at 10,000).
    static const std::vector<std::string>& lines();
    static bool contains(std::string_view fragment);
    static void clear();
    /// Where lines also go: empty path = stderr; quiet = nowhere but memory.
    static void setFile(const std::string& path);
    static void setQuiet(bool quiet);
};

inline void log(std::string_view line) { Log::write(line); }

}  // namespace pz
