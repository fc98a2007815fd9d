// The strtod-based reading (used where the C++ library has no floating-point from_chars) must
// take and refuse exactly what from_chars does, with the same value.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/number_text.h"

namespace {

TEST(NumberText, PortableReadingAgreesWithFromChars) {
    const char* cases[] = {"0",
                           "-0",
                           "1",
                           "-1.5",
                           "0.25",
                           ".5",
                           "5.",
                           "1e3",
                           "1E-3",
                           "-2.5e+2",
                           "1e400",
                           "1e-400",
                           "",
                           "-",
                           "+1",
                           " 1",
                           "1 ",
                           "1x",
                           "0x10",
                           "inf",
                           "-inf",
                           "nan",
                           "infinity",
                           "1..2",
                           "e5",
                           "1e",
                           "12345678901234567890",
                           "3.14159265358979",
                           "--1",
                           "-.5",
                           "0.1e1"};
    for (const char* c : cases) {
        double want = -7, got = -7;
        const bool wantOk = pz::parseNumber(c, want);
        const bool gotOk = pz::portableParseNumber(c, got);
        EXPECT_EQ(gotOk, wantOk) << '"' << c << '"';
        if (wantOk && gotOk) EXPECT_EQ(got, want) << '"' << c << '"';
    }
}

}  // namespace
