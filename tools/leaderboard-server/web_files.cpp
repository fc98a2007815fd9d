#include "web_files.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "name_rules.h"

namespace pz {

namespace fs = std::filesystem;

namespace {

HttpReply plain(int status, std::string body) { return HttpReply{status, std::move(body), {}}; }

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Whether `path` (canonical) lies inside `root` (canonical).
bool inside(const fs::path& root, const fs::path& path) {
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == path.end() || *r != *p) return false;
    }
    return true;
}

// A regular file inside the root, by its canonical path (symlinks followed and checked).
std::optional<fs::path> fileInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    if (ec || !inside(root, real) || !fs::is_regular_file(real, ec)) return std::nullopt;
    return real;
}

std::string hex(std::uintmax_t v) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return out;
}

// Whether the If-None-Match list names this ETag (or is "*").
bool matches(std::string_view ifNoneMatch, const std::string& etag) {
    while (!ifNoneMatch.empty()) {
        const std::size_t comma = ifNoneMatch.find(',');
        std::string_view tag = trim(ifNoneMatch.substr(0, comma));
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (tag == "*" || tag == etag) return true;
        if (comma == std::string_view::npos) break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace

std::optional<std::string> webRelativePath(std::string_view target) {
    target = target.substr(0, target.find_first_of("?#"));
    if (target.empty() || target.front() != '/') return std::nullopt;
    target.remove_prefix(1);
    std::string out;
    while (true) {
        const std::size_t slash = target.find('/');
        const std::string_view raw = target.substr(0, slash);
        const bool last = slash == std::string_view::npos;
        if (raw.empty()) {
            if (!last) return std::nullopt;  // "//": no empty segments
            out += "index.html";             // a folder's page
            return out;
        }
        const auto segment = percentDecode(raw);
        // Separators and NULs only come in encoded to slip past this split; a
        // leading dot covers "." and ".." and hidden files.
        if (!segment || segment->front() == '.' ||
            segment->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
            return std::nullopt;
        }
        out += *segment;
        if (last) return out;
        out += '/';
        target.remove_prefix(slash + 1);
    }
}

bool acceptsCoding(std::string_view acceptEncoding, std::string_view coding) {
    std::optional<bool> named, any;
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        const std::string_view item = acceptEncoding.substr(0, comma);
        const std::size_t semi = item.find(';');
        const std::string name = lower(trim(item.substr(0, semi)));
        bool wanted = true;
        if (semi != std::string_view::npos) {
            std::string_view param = trim(item.substr(semi + 1));
            if (param.size() >= 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
                param.remove_prefix(2);
                // q is 0 only when every digit is 0 ("0", "0.0", "0.000").
                wanted = param.find_first_not_of("0.") != std::string_view::npos;
            }
        }
        if (name == coding) named = wanted;
        if (name == "*") any = wanted;
        if (comma == std::string_view::npos) break;
        acceptEncoding.remove_prefix(comma + 1);
    }
    return named ? *named : any.value_or(false);
}

bool isHashedName(std::string_view name) {
    const std::size_t ext = name.rfind('.');
    if (ext == std::string_view::npos || ext == 0) return false;
    const std::size_t dot = name.rfind('.', ext - 1);
    if (dot == std::string_view::npos) return false;
    const std::string_view part = name.substr(dot + 1, ext - dot - 1);
    return part.size() >= 8 &&
           std::all_of(part.begin(), part.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string_view webContentType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".txt", "text/plain; charset=utf-8"},
        {".ttf", "font/ttf"},
    }};
    const std::size_t dot = name.rfind('.');
    const std::string ext = dot == std::string_view::npos ? "" : lower(name.substr(dot));
    for (const auto& [e, type] : kTypes) {
        if (e == ext) return type;
    }
    return "application/octet-stream";
}

WebFiles::WebFiles(const std::string& dir, std::uintmax_t maxFileBytes) : maxFileBytes_(maxFileBytes) {
    std::error_code ec;
    root_ = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root_, ec)) throw std::runtime_error("web folder " + dir + " is not a folder");
}

HttpReply WebFiles::serve(const HttpRequest& req) const {
    const auto rel = webRelativePath(req.target);
    if (!rel) return plain(403, "forbidden\n");
    const fs::path wanted = root_ / *rel;
    const auto file = fileInside(root_, wanted);
    if (!file) return plain(404, "not found\n");

    // The build's compressed copies stand beside the file; each is checked as the file is.
    fs::path chosen = *file;
    std::string coding;
    for (const char* c : {"br", "gzip"}) {
        if (!acceptsCoding(req.acceptEncoding, c)) continue;
        const auto copy = fileInside(root_, fs::path(wanted) += (c == std::string_view("br") ? ".br" : ".gz"));
        if (copy) {
            chosen = *copy;
            coding = c;
            break;
        }
    }
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(chosen, ec);
    if (ec) return plain(404, "not found\n");
    if (size > maxFileBytes_) return plain(403, "file too large to serve\n");
    const auto mtime = fs::last_write_time(chosen, ec).time_since_epoch().count();
    const std::string etag =
        "\"" + hex(size) + "-" + hex(static_cast<std::uintmax_t>(mtime)) + (coding.empty() ? "" : "-" + coding) + "\"";

    const std::string name = file->filename().string();
    HttpReply r;
    r.headers = {{"Content-Type", std::string(webContentType(name))},
                 {"Cache-Control", isHashedName(name) ? "public, max-age=31536000, immutable" : "no-cache"},
                 {"ETag", etag},
                 {"Vary", "Accept-Encoding"},
                 {"X-Content-Type-Options", "nosniff"}};
    if (!coding.empty()) r.headers.emplace_back("Content-Encoding", coding);
    if (matches(req.ifNoneMatch, etag)) {
        r.status = 304;
        return r;
    }
    std::ifstream in(chosen, std::ios::binary);
    r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return plain(500, "read error\n");
    return r;
}

}  // namespace pz
