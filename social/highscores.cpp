#include "social/highscores.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/web/web_request.h"
#include "social/display_highscores.h"

pz::Ref<Highscores> Highscores::instance;

namespace {
const bool kResetInstance = pz::ClassValues::add([] { Highscores::instance = {}; });

enum class ScoreField { ok, notANumber, outOfRange };

// A whole field as a decimal integer ("-" allowed, no "+", no spaces, within int).
ScoreField parseScore(std::string_view s, int& out) {
    if (s.empty()) return ScoreField::notANumber;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (end != s.data() + s.size()) return ScoreField::notANumber;
    if (ec == std::errc::result_out_of_range) return ScoreField::outOfRange;
    return ec == std::errc() ? ScoreField::ok : ScoreField::notANumber;
}

// A name from the reply as it may go into the log: control characters (C0, DEL, C1) written
// as \xNN, so they cannot drive the reader's terminal, and line separators and bidi
// overrides as \u{NNNN}, so they cannot split or reorder the line.
std::string loggable(std::string_view name) {
    std::string out;
    char buf[16];
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == 0xE2 && i + 2 < name.size()) {
            const auto b1 = static_cast<unsigned char>(name[i + 1]), b2 = static_cast<unsigned char>(name[i + 2]);
            const unsigned cp = 0x2000u + ((b1 & 0x3Fu) << 6) + (b2 & 0x3Fu);
            if ((b1 == 0x80 || b1 == 0x81) && ((cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069))) {
                std::snprintf(buf, sizeof buf, "\\u{%04X}", cp);
                out += buf;
                i += 2;
                continue;
            }
        }
        const bool c1 = c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xA0 &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80;
        if (c < 0x20 || c == 0x7F || c == '\\' || c1) {
            const unsigned v = c1 ? static_cast<unsigned char>(name[++i]) : c;
            std::snprintf(buf, sizeof buf, "\\x%02X", v);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
}  // namespace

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
        co_return;
    }
    std::shared_ptr<pz::WebRequest> www = pz::WebRequest::get(std::move(url));
    co_await *www;
    if (www->ok()) {
        FormatHighscores(www->text());
        if (DisplayHighscores* d = highscoresDisplay.get()) d->OnHighscoresDownloaded(highscoresList);
    } else {
        pz::log("Error Downloading: " + www->error());
    }
}

void Highscores::FormatHighscores(std::string_view textStream) {
    std::vector<Highscore> list;
    int lineNo = 0, bad = 0;
    auto skip = [&](const char* why) {
        if (++bad <= kLoggedBadLines) pz::log("Highscores: reply line " + std::to_string(lineNo) + " skipped: " + why);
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
        std::string_view scoreField = rest.substr(0, rest.find('|'));
        int score = 0;
        const ScoreField parsed = parseScore(scoreField, score);
        if (parsed == ScoreField::outOfRange) {
            skip("the score is outside the range the game keeps (-2147483648 to 2147483647)");
            continue;
        }
        if (parsed != ScoreField::ok) {
            skip("the score is not a decimal integer");
            continue;
        }
        list.emplace_back(std::string(name), score);
        pz::log(loggable(name) + ": " + std::to_string(score));
    }
    if (bad > kLoggedBadLines) pz::log("Highscores: " + std::to_string(bad) + " reply lines skipped in all");
    highscoresList = std::move(list);
}
