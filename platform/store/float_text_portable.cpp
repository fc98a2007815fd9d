#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/store/float_text.h"

namespace pz {

std::string portableFloatText(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f < 0 ? "-inf" : "inf";
    // The shortest count of significant digits that reads back to the same float (nine always
    // do); printf rounds to the nearest, which is what to_chars picks among equally short ones.
    char sci[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(f));
        if (std::strtof(sci, nullptr) == f) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(f));

    // Split "-d.ddde+XX" into sign, digit string and decimal exponent.
    std::string s(sci);
    std::string sign;
    if (s[0] == '-') {
        sign = "-";
        s.erase(0, 1);
    }
    const size_t e = s.find('e');
    const int exp = std::atoi(s.c_str() + e + 1);
    std::string ds;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') ds += s[i];
    while (ds.size() > 1 && ds.back() == '0') ds.pop_back();  // zero: "0"
    const int n = static_cast<int>(ds.size());

    // Plain form.
    std::string plain;
    if (exp >= n - 1) {
        plain = ds + std::string(exp - n + 1, '0');
    } else if (exp >= 0) {
        plain = ds.substr(0, exp + 1) + "." + ds.substr(exp + 1);
    } else {
        plain = "0." + std::string(-exp - 1, '0') + ds;
    }
    // Exponent form: d[.ddd]e±XX, at least two exponent digits.
    std::string expo = ds.substr(0, 1);
    if (n > 1) expo += "." + ds.substr(1);
    char tail[8];
    std::snprintf(tail, sizeof tail, "e%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    expo += tail;
    if (plain.size() > expo.size()) return sign + expo;
    // A whole number in plain form shows its exact digits, not the shortest ones padded with
    // zeros (the same length, so the choice of form above still holds).
    if (exp >= n - 1) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(f));
        return whole;
    }
    return sign + plain;
}

}  // namespace pz
