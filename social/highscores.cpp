#include "social/highscores.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>

#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/web/web_request.h"
#include "social/display_highscores.h"

pz::Ref<Highscores> Highscores::instance;

namespace {
const bool kResetInstance = pz::ClassValues::add([] { Highscores::instance = {}; });

// The board's limits (tools/leaderboard-server/name_rules.h).
constexpr size_t kMaxNameCodePoints = 32;
constexpr size_t kMaxScoreDigits = 10;

// The code point of the well-formed UTF-8 sequence at s[i] and its length; 0 when malformed
// (overlong, surrogate, past U+10FFFF, cut off, stray continuation byte).
size_t utf8At(std::string_view s, size_t i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    uint32_t v = len == 1 ? b : b & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        v = (v << 6) | (c & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    cp = v;
    return len;
}

// What does not show as itself: controls, bidi overrides and isolates, invisible marks, line
// separators, noncharacters, tags.
bool unprintable(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x180E || cp == 0xFEFF ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) ||
           (cp >= 0xFFF9 && cp <= 0xFFFB) || (cp & 0xFFFE) == 0xFFFE || (cp >= 0xE0000 && cp <= 0xE007F);
}
}  // namespace

std::string boardNameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    size_t points = 0;
    for (size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const size_t len = utf8At(name, i, cp);
        if (len == 0) return "the name is not valid UTF-8";
        if (cp == '|') return "the name contains \"|\"";
        if (unprintable(cp)) return "the name contains a control or invisible character";
        ++points;
        i += len;
    }
    if (points > kMaxNameCodePoints)
        return "the name is longer than " + std::to_string(kMaxNameCodePoints) + " characters";
    return {};
}

std::optional<int> boardScore(std::string_view field) {
    if (field.empty() || field.size() > kMaxScoreDigits) return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (ec != std::errc() || end != field.data() + field.size() || v > INT32_MAX) return std::nullopt;
    return static_cast<int>(v);
}

void Highscores::onCreate() {
    (void)kResetInstance;
    instance = this;
    highscoresDisplay = getComponent<DisplayHighscores>();
    webURL = pz::Settings::getString("webURL");
    publicCode = pz::Settings::getString("publicCode");
    privateCode = pz::Settings::getString("privateCode");
}

void Highscores::AddNewHighscore(std::string username, int score) {
    Highscores* h = instance.get();
    if (!h) return;
    h->startRoutine(h->UploadNewHighscore(std::move(username), score));
}

void Highscores::DownloadHighscores() { startRoutine(DownloadHighscoresFromDatabase()); }

std::string Highscores::submitAddress(std::string_view username, int score) const {
    if (webURL.empty() || privateCode.empty()) return "";
    return webURL + privateCode + "/add/" + pz::WebRequest::escape(username) + "/" + std::to_string(score);
}

std::string Highscores::downloadAddress() const {
    if (webURL.empty() || publicCode.empty()) return "";
    return webURL + publicCode + "/pipe/";
}

pz::Routine Highscores::UploadNewHighscore(std::string username, int score) {
    std::string url = submitAddress(username, score);
    if (url.empty()) {
        // Without the address or the write code the request could only go astray.
        pz::log(std::string("Error uploading: ") + (webURL.empty()
                                                        ? "no leaderboard address (setting webURL)"
                                                        : "no private code (setting privateCode or PZ_PRIVATE_CODE)"));
        co_return;
    }
    std::shared_ptr<pz::WebRequest> www = pz::WebRequest::get(std::move(url));
    co_await *www;
    if (www->ok()) {
        pz::log("Upload Successful");
        DownloadHighscores();
    } else {
        pz::log("Error uploading: " + www->error());
    }
}

pz::Routine Highscores::DownloadHighscoresFromDatabase() {
    std::string url = downloadAddress();
    if (url.empty()) {
        pz::log(std::string("Error Downloading: ") +
                (webURL.empty() ? "no leaderboard address (setting webURL)" : "no public code (setting publicCode)"));
        if (DisplayHighscores* d = highscoresDisplay.get()) d->OnHighscoresFailed(false);
        co_return;
    }
    std::shared_ptr<pz::WebRequest> www = pz::WebRequest::get(std::move(url));
    co_await *www;
    if (!www->ok()) {
        pz::log("Error Downloading: " + www->error());
        if (DisplayHighscores* d = highscoresDisplay.get()) d->OnHighscoresFailed(false);
        co_return;
    }
    const ReplySummary r = FormatHighscores(www->text());
    const std::string refused = "Highscores: " + std::to_string(r.skipped) + " reply lines skipped (first: line " +
                                std::to_string(r.firstSkippedLine) + ", " + r.firstProblem + ")";
    if (r.broken()) {
        pz::log("Error Downloading: the reply is not a ranking; " + refused);
        if (DisplayHighscores* d = highscoresDisplay.get()) d->OnHighscoresFailed(true);
        co_return;
    }
    // A line for each row that reaches the screen (a reply may hold thousands),
    // and one for whatever was refused.
    DisplayHighscores* d = highscoresDisplay.get();
    const std::size_t shown = d ? std::min(highscoresList.size(), d->highscoreFields.size()) : highscoresList.size();
    for (std::size_t i = 0; i < shown; ++i) {
        pz::log(highscoresList[i].username + ": " + std::to_string(highscoresList[i].score));
    }
    if (r.skipped > 0) pz::log(refused);
    if (d) d->OnHighscoresDownloaded(highscoresList);
}

ReplySummary Highscores::FormatHighscores(std::string_view textStream) {
    std::vector<Highscore> list;
    ReplySummary r;
    int lineNo = 0;
    auto skip = [&](std::string why) {
        if (r.skipped++ == 0) {
            r.firstSkippedLine = lineNo;
            r.firstProblem = std::move(why);
        }
    };
    size_t pos = 0;
    while (pos < textStream.size()) {
        size_t nl = textStream.find('\n', pos);
        if (nl == std::string_view::npos) nl = textStream.size();
        std::string_view line = textStream.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;

        size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            skip("no \"|\" between name and score");
            continue;
        }
        std::string_view name = line.substr(0, bar);
        std::string_view rest = line.substr(bar + 1);
        if (std::string why = boardNameProblem(name); !why.empty()) {
            skip(std::move(why));
            continue;
        }
        std::optional<int> score = boardScore(rest.substr(0, rest.find('|')));
        if (!score) {
            skip("the score is not a whole number from 0 to 2147483647");
            continue;
        }
        list.emplace_back(std::string(name), *score);
    }
    r.rows = static_cast<int>(list.size());
    if (!r.broken()) highscoresList = std::move(list);
    return r;
}
