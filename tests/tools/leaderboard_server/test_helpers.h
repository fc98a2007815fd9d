#pragma once
// Shared bits of the leaderboard server tests: a scratch folder, the game's
// URL escaping, and the pipe reply parsed as the game parses it.

#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace lbtest {

inline constexpr const char* kPrivate = "Pr1vate_code_for_tests_only_0123456789abcdef";
inline constexpr const char* kPublic = "0123456789abcdef01234567";

class ScratchDir {
 public:
  ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "pz-lb-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Percent-encodes every byte but the unreserved ones, as curl_easy_escape does.
inline std::string escape(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

struct Line {
  std::vector<std::string> fields;
};

// Lines at line feeds (empty ones dropped), fields at "|".
inline std::vector<Line> parsePipe(const std::string& body) {
  std::vector<Line> lines;
  std::stringstream in(body);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    Line l;
    std::size_t start = 0;
    while (true) {
      const std::size_t bar = line.find('|', start);
      l.fields.push_back(line.substr(start, bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    lines.push_back(l);
  }
  return lines;
}

}  // namespace lbtest
