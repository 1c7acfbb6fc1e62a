#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "catalogue/refresh.h"
#include "text/unicode.h"

namespace korvane::catalogue {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

TEST(FreeSpaceUnits, PastNineHundredNinetyNineTheNextUnitTakesOver) {
  const struct {
    std::uint64_t bytes;
    const char16_t* text;
  } cases[] = {
      {999 * kMiB, u"999 M"},
      {999 * kMiB + kMiB / 2, u"0.976 G"},  // "%.3g M" would read 1e+03 M
      {std::uint64_t{1} << 30, u"1 G"},
      {72980889600, u"68 G"},  // 6.96e+04 M
      {999 * (kMiB << 10), u"999 G"},
      {1000 * (kMiB << 10), u"0.977 T"},
      {std::uint64_t{1} << 40, u"1 T"},
      {std::uint64_t{3} << 39, u"1.5 T"},
      {std::uint64_t{1} << 50, u"1 P"},
      {std::uint64_t{1} << 60, u"1 E"},
      {std::numeric_limits<std::uint64_t>::max(), u"16 E"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFreeSpace(c.bytes), c.text) << c.bytes;
}

// Around every step between units, and at every power of two, the text
// keeps three digits at most before its unit: never the exponent form.
TEST(FreeSpaceUnits, NoSizeReadsInTheExponentForm) {
  for (int shift = 20; shift < 64; ++shift)
    for (const double times : {0.9995, 0.99951, 0.999, 1.0, 1.5, 976.5, 999.0, 999.4, 999.5, 999.99, 1000.0}) {
      const double exact = std::ldexp(times, shift);
      if (exact >= 18446744073709551615.0) continue;
      const auto bytes = static_cast<std::uint64_t>(exact);
      const std::string shown = text::U8(FormatFreeSpace(bytes));
      EXPECT_EQ(shown.find('e'), std::string::npos) << bytes << " " << shown;
      EXPECT_LE(std::stod(shown), 999.0) << bytes << " " << shown;
    }
}

}  // namespace
}  // namespace korvane::catalogue
