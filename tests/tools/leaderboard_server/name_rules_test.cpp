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
  EXPECT_NE(pz::nameProblem(""), "");
  EXPECT_NE(pz::nameProblem("a|b"), "");
  EXPECT_NE(pz::nameProblem("a\nb"), "");
  EXPECT_NE(pz::nameProblem("a\rb"), "");
}

TEST(NameRules, ScoreIsAPlainDecimalInteger) {
  EXPECT_EQ(pz::parseScore("0"), 0);
  EXPECT_EQ(pz::parseScore("1999"), 1999);
  EXPECT_EQ(pz::parseScore("-12"), -12);
  EXPECT_EQ(pz::parseScore("9223372036854775807"), INT64_MAX);
  for (const char* bad : {"", "-", "+5", "1.5", "12a", " 1", "0x10", "9223372036854775808"}) {
    EXPECT_FALSE(pz::parseScore(bad).has_value()) << bad;
  }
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
