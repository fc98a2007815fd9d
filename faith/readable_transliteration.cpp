#include "faith/readable_transliteration.h"

#include <array>
#include <vector>

namespace {

bool vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
bool consonant(char c) { return c == '\'' || (c >= 'a' && c <= 'z' && !vowel(c)); }
bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Letters the article's l turns into; digraphs first, so "shsh" is not read as "s".
constexpr std::array<std::string_view, 9> kSunLetters = {"sh", "th", "dh", "t", "d", "r", "z", "s", "n"};

// The sun letter `r` opens with, doubled; empty when it opens otherwise.
std::string_view doubledSunLetter(std::string_view r) {
    for (std::string_view s : kSunLetters)
        if (r.size() > 2 * s.size() && r.substr(0, s.size()) == s && r.substr(s.size(), s.size()) == s) return s;
    return {};
}

// Rules 2 to 4 on one word, lower case.
std::string respell(const std::string& w) {
    for (std::string_view p : {"wa", "fa", "bi"}) {
        std::string lead = std::string(p) + "al";
        if (!startsWith(w, lead) || w.size() <= lead.size() + 1) continue;
        std::string_view r = std::string_view(w).substr(lead.size());
        if (r[0] == 'l') return w;
        if (std::string_view s = doubledSunLetter(r); !s.empty())
            return std::string(p) + std::string(s) + "-" + std::string(r.substr(s.size()));
        return std::string(p) + "l-" + std::string(r);
    }
    if (startsWith(w, "lil") && w.size() > 4 && consonant(w[3]) && w[3] != 'l') return "lil-" + w.substr(3);
    if (startsWith(w, "al") && w.size() > 3) {
        std::string_view r = std::string_view(w).substr(2);
        if (std::string_view s = doubledSunLetter(r); !s.empty())
            return "a" + std::string(s) + "-" + std::string(r.substr(s.size()));
        if (consonant(r[0]) && r[0] != 'l') return "al-" + std::string(r);
    }
    return w;
}

// Rule 5: the last word as a reciter stops on it.
void pause(std::string& w) {
    size_t n = w.size();
    if (n >= 4 && w[n - 1] == 'n' && (w[n - 2] == 'u' || w[n - 2] == 'i') && consonant(w[n - 3])) {
        w.resize(n - 2);
    } else if (n >= 4 && w[n - 1] == 'n' && w[n - 2] == 'a' && consonant(w[n - 3])) {
        w.resize(n - 1);
    } else if (n >= 3 && (w[n - 1] == 'a' || w[n - 1] == 'i' || w[n - 1] == 'u') && consonant(w[n - 2])) {
        w.resize(n - 1);
    }
}

}  // namespace

std::string readableTransliteration(std::string_view tanzil) {
    // Rule 1: the ʿayn.
    std::string text;
    for (size_t i = 0; i < tanzil.size(); ++i) {
        if (tanzil[i] == 'A' && i + 1 < tanzil.size() && tanzil[i + 1] == 'A') {
            text += '\'';
            ++i;
        } else {
            text += tanzil[i];
        }
    }
    std::vector<std::string> words;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string w = words[i];
        bool capital = w[0] >= 'A' && w[0] <= 'Z';
        if (capital) w[0] = char(w[0] - 'A' + 'a');
        w = respell(w);
        if (i + 1 == words.size()) pause(w);
        if (capital) w[0] = char(w[0] - 'a' + 'A');
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}
