#pragma once
// The browser build's files, served beside the leaderboard's API from the
// same origin (`--web DIR`), so the page's requests for the board reach it.
//   - a file's type comes from its extension;
//   - NAME.br / NAME.gz made by the build are sent in its place when the
//     client's Accept-Encoding takes them (brotli first), with Vary;
//   - names carrying a content hash ("index.3f9a0c1b.wasm") are cached for a
//     year; the rest (the page, the service worker) are revalidated each time
//     by their ETag;
//   - only regular files inside DIR, at most `maxFileBytes` each: ".." and
//     "." segments, encoded slashes or NULs, and symlinks leading out of DIR
//     are refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "http_front.h"

namespace pz {

inline constexpr std::uintmax_t kDefaultWebFileCap = 64ull << 20;

class WebFiles {
  public:
    // Throws std::runtime_error when `dir` is not a readable folder.
    explicit WebFiles(const std::string& dir, std::uintmax_t maxFileBytes = kDefaultWebFileCap);

    // The reply for a GET or HEAD of `req.target`.
    HttpReply serve(const HttpRequest& req) const;

  private:
    std::filesystem::path root_;
    std::uintmax_t maxFileBytes_;
};

// The path below the root a request names ("/" is "index.html"), or nullopt
// for one that may not be served (escapes, malformed or encoded separators).
std::optional<std::string> webRelativePath(std::string_view target);

// Whether Accept-Encoding takes `coding` (a q of 0 refuses it; "*" stands for
// any coding not named).
bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding);

// Whether a file name carries a content hash: a dot-separated part of 8 or
// more hex digits before its extension.
bool isHashedName(std::string_view name);

std::string_view webContentType(std::string_view name);

}  // namespace pz
