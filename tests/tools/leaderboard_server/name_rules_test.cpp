#include "name_rules.h"

#include <gtest/gtest.h>

#include <chrono>

#include "rate_limiter.h"

namespace {

TEST(NameRules, PercentDecodeKeepsPlusAndRejectsBrokenEscapes) {
    EXPECT_EQ(pz::percentDecode("Ay%C5%9Fe%20Y%c4%b1lmaz"), "Ayşe Yılmaz");
    EXPECT_EQ(pz::percentDecode("a+b%2Fc"), "a+b/c");
    EXPECT_EQ(pz::percentDecode(""), "");
    for (const char* bad : {"%", "%2", "abc%", "%zz", "%2g", "x%G1"}) {
        EXPECT_FALSE(pz::percentDecode(bad).has_value()) << bad;
    }
}

TEST(NameRules, CountsCodePointsAndRejectsMalformedUtf8) {
    EXPECT_EQ(pz::utf8CodePoints("Ayşe"), 4u);
    EXPECT_EQ(pz::utf8CodePoints("İğüöçı"), 6u);
    EXPECT_EQ(pz::utf8CodePoints("\xF0\x9F\x98\x80"), 1u);  // emoji, 4 bytes
    for (const char* bad : {"\xFF", "\x80", "\xC5", "\xC0\xAF", "\xED\xA0\x80", "\xE0\x80\xAF", "\xF4\x90\x80\x80"}) {
        EXPECT_FALSE(pz::utf8CodePoints(bad).has_value()) << static_cast<unsigned>(static_cast<unsigned char>(bad[0]));
    }
}

TEST(NameRules, NameLimitIsInCodePointsNotBytes) {
    std::string turkish32;
    for (int i = 0; i < 32; ++i) turkish32 += "Ş";  // 64 bytes
    EXPECT_EQ(pz::nameProblem(turkish32), "");
    EXPECT_NE(pz::nameProblem(turkish32 + "a"), "");
    EXPECT_EQ(pz::nameProblem(std::string(32, 'a')), "");
    EXPECT_NE(pz::nameProblem(std::string(33, 'a')), "");
}

TEST(NameRules, NamesThatWouldNotShowAsThemselvesAreRefused) {
    struct Case {
        const char* what;
        std::string name;
    };
    const Case refused[] = {
        {"empty", ""},
        {"bar", "a|b"},
        {"line feed", "a\nb"},
        {"carriage return", "a\rb"},
        {"NUL", std::string("a\0b", 3)},
        {"ESC", "a\x1b[2Jb"},
        {"TAB", "a\tb"},
        {"DEL", "a\x7f"},
        {"C1 control", "a\xC2\x9B"},
        {"right-to-left override", "a\xE2\x80\xAE"},
        {"right-to-left isolate", "\xE2\x81\xA7x"},
        {"line separator", "a\xE2\x80\xA8"},
        {"paragraph separator", "a\xE2\x80\xA9"},
        {"zero-width space", "a\xE2\x80\x8B"},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "a"},
        {"ten thousand characters", std::string(10000, 'x')},
    };
    for (const Case& c : refused) EXPECT_NE(pz::nameProblem(c.name), "") << c.what;
    for (const char* fine : {"Ayşe Yılmaz", "a b", "İğüöçı", "\xF0\x9F\x98\x80", "a/b+c d%", "x"}) {
        EXPECT_EQ(pz::nameProblem(fine), "") << fine;
    }
}

TEST(NameRules, TrimmingTakesSpacesAtTheEndsOnly) {
    EXPECT_EQ(pz::trimName("  anna  "), "anna");
    EXPECT_EQ(pz::trimName("a b"), "a b");
    EXPECT_EQ(pz::trimName("   "), "");
    EXPECT_EQ(pz::trimName("\tanna"), "\tanna");  // a tab is refused, not trimmed away
    // Every space that shows as a blank is trimmed, so a name of them alone is empty.
    const struct {
        const char* name;
        const char* stored;
    } unicode[] = {
        {"\u00A0", ""},                          // no-break space
        {"\u3000\u3000", ""},                    // ideographic space
        {"\u2003Ay\u015Fe\u202F", "Ay\u015Fe"},  // em space, narrow no-break space
        {"\u00A0Ali Can\u205F", "Ali Can"},
        {"\u015E\u00A0\u015E", "\u015E\u00A0\u015E"},  // inside the name it stays
    };
    for (const auto& c : unicode) {
        EXPECT_EQ(pz::trimName(c.name), c.stored) << c.name;
    }
    EXPECT_EQ(pz::nameProblem(pz::trimName("\u00A0\u3000")), "name is empty");
    // Malformed text is refused later; its ASCII spaces are still trimmed first.
    EXPECT_EQ(pz::trimName("  \xFFab\xFE  "), "\xFFab\xFE");
}

TEST(NameRules, ScoreIsAWholeNumberTheGameCanRead) {
    EXPECT_EQ(pz::parseScore("0"), 0);
    EXPECT_EQ(pz::parseScore("1999"), 1999);
    EXPECT_EQ(pz::parseScore("007"), 7);
    EXPECT_EQ(pz::parseScore("2147483647"), 2147483647);
    for (const char* bad : {"", "-", "-12", "-0", "+5", "1.5", "12a", " 1", "0x10", "2147483648", "9223372036854775807",
                            "99999999999999999999", "00000000001"}) {
        EXPECT_FALSE(pz::parseScore(bad).has_value()) << bad;
    }
}

TEST(NameRules, LogSafeTextCannotDriveATerminal) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"Ayşe Yılmaz", "Ayşe Yılmaz"},
        {"\x1b[2J", "\\x1B[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"a\nb\rc\td", "a\\x0Ab\\x0Dc\\x09d"},
        {"a\xE2\x80\xAE"
         "b",
         "a\\u{202E}b"},
        {"a\xE2\x80\xA8", "a\\u{2028}"},
        {"\xFF\xC5", "\\xFF\\xC5"},
        {"back\\slash", "back\\\\slash"},
    };
    for (const auto& c : cases) EXPECT_EQ(pz::logSafe(c.in), c.out) << c.out;
}

TEST(RateLimiter, RefillsAtTheRateUpToTheBurstPerClient) {
    using namespace std::chrono_literals;
    pz::RateLimiter limiter(2.0, 3.0);
    const auto t0 = pz::RateLimiter::Clock::time_point{} + 100s;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", t0)) << i;
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0));  // another client has its own bucket
    EXPECT_FALSE(limiter.allow("a", t0 + 400ms));
    EXPECT_TRUE(limiter.allow("a", t0 + 500ms));
    EXPECT_FALSE(limiter.allow("a", t0 + 500ms));
    // A long pause refills only up to the burst.
    const auto later = t0 + 60s;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", later)) << i;
    EXPECT_FALSE(limiter.allow("a", later));
}

}  // namespace
