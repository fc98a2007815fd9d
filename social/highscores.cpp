#include "social/highscores.h"

#include <charconv>
#include <memory>

#include "platform/engine/class_values.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/web/web_request.h"
#include "social/display_highscores.h"

pz::Ref<Highscores> Highscores::instance;

namespace {
const bool kResetInstance = pz::ClassValues::add([] { Highscores::instance = {}; });

// A whole field as a decimal integer ("-" allowed, no "+", no spaces, within int).
bool parseScore(std::string_view s, int& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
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
        pz::log(std::string("Error uploading: ") +
                (webURL.empty() ? "no leaderboard address (setting webURL)"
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
                (webURL.empty() ? "no leaderboard address (setting webURL)"
                                : "no public code (setting publicCode)"));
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
        if (++bad <= kLoggedBadLines)
            pz::log("Highscores: reply line " + std::to_string(lineNo) + " skipped: " + why);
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
        if (!parseScore(scoreField, score)) {
            skip("the score is not a decimal integer");
            continue;
        }
        list.emplace_back(std::string(name), score);
        pz::log(std::string(name) + ": " + std::to_string(score));
    }
    if (bad > kLoggedBadLines)
        pz::log("Highscores: " + std::to_string(bad) + " reply lines skipped in all");
    highscoresList = std::move(list);
}
