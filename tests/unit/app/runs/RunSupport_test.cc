#include "RunSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RunError.h"

TEST(EnergyGrid, LinearFromMinimumToMaximum) {
  const std::vector<double> grid = orvel::energyGrid(1.0, 10.0, 4);
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_DOUBLE_EQ(grid[0], 1.0);
  EXPECT_DOUBLE_EQ(grid[1], 4.0);
  EXPECT_DOUBLE_EQ(grid[2], 7.0);
  EXPECT_DOUBLE_EQ(grid[3], 10.0);
}

TEST(EnergyGrid, EdgeCases) {
  EXPECT_EQ(orvel::energyGrid(3.0, 9.0, 1), std::vector<double>{3.0});
  EXPECT_EQ(orvel::energyGrid(2.0, 2.0, 3), (std::vector<double>{2.0, 2.0, 2.0}));
  EXPECT_EQ(orvel::energyGrid(9.0, 1.0, 3), (std::vector<double>{9.0, 5.0, 1.0}));
  EXPECT_TRUE(orvel::energyGrid(1.0, 2.0, 0).empty());
}

// Summed increments drift: 0.3 to 0 MeV in 5 steps ended at -2.8e-17, 10 GeV to 1 eV in 1000
// steps at 0.99977 eV. Both ends are exact, every point lies between them, and the grid is
// monotonic.
TEST(EnergyGrid, EndsAreExactAndPointsStayBetweenThem) {
  struct Case {
    double min, max;
    int n;
  };
  for (const Case& c : {Case{0.3, 0.0, 5}, Case{1.0e4, 1.0e-6, 1000}, Case{1.0e-6, 1.0e4, 1000},
                        Case{0.1, 0.7, 7}, Case{0.0, 0.2, 3}}) {
    const std::vector<double> grid = orvel::energyGrid(c.min, c.max, c.n);
    ASSERT_EQ(grid.size(), static_cast<std::size_t>(c.n));
    EXPECT_EQ(grid.front(), c.min);
    EXPECT_EQ(grid.back(), c.max) << c.min << " to " << c.max << " in " << c.n;
    const double sign = c.max > c.min ? 1.0 : -1.0;
    for (std::size_t i = 1; i < grid.size(); ++i) {
      EXPECT_GE(sign * (grid[i] - grid[i - 1]), 0.0) << "point " << i;
      EXPECT_NEAR(grid[i], c.min + (c.max - c.min) * i / (c.n - 1), 1e-12 * std::fabs(c.max - c.min));
    }
  }
  EXPECT_DOUBLE_EQ(orvel::energyGrid(0.0, 0.2, 3)[1], 0.1);
}

// 1-100 MeV in 10 steps: the linear grid puts one point below 12 MeV, the logarithmic one five
// below 10 MeV, in equal ratios 100^(1/9).
TEST(EnergyGrid, LogarithmicSpacingInEqualRatios) {
  const std::vector<double> grid = orvel::energyGrid(1.0, 100.0, 10, true);
  ASSERT_EQ(grid.size(), 10u);
  EXPECT_EQ(grid.front(), 1.0);
  EXPECT_EQ(grid.back(), 100.0);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    EXPECT_NEAR(grid[i], std::pow(100.0, i / 9.0), 1e-12 * grid[i]) << "point " << i;
  }
  EXPECT_EQ(orvel::energyGrid(1.0, 100.0, 10, false), orvel::energyGrid(1.0, 100.0, 10));
  EXPECT_EQ(orvel::energyGrid(1e3, 1e-3, 3, true).size(), 3u);  // descending works too
  EXPECT_NEAR(orvel::energyGrid(1e3, 1e-3, 3, true)[1], 1.0, 1e-12);
  EXPECT_EQ(orvel::energyGrid(0.0, 5.0, 1, true), std::vector<double>{0.0});
  for (double low : {0.0, -1.0}) {
    try {
      orvel::energyGrid(low, 100.0, 10, true);
      FAIL() << "minimum " << low << " was accepted";
    } catch (const RunError& e) {
      EXPECT_EQ(e.getKind(), RunError::Kind::InvalidInput);
    }
  }
}

TEST(RequireCount, RefusesCountsBelowTheMinimumWithATypedError) {
  EXPECT_NO_THROW(orvel::requireCount("The number of energies", 1, 1));
  for (int count : {0, -1, -2147483647}) {
    try {
      orvel::requireCount("The number of energies", count, 1);
      FAIL() << "count " << count << " was accepted";
    } catch (const RunError& e) {
      EXPECT_EQ(e.getKind(), RunError::Kind::InvalidInput);
      EXPECT_EQ(std::string(e.what()),
                "The number of energies must be at least 1, not " + std::to_string(count));
    }
  }
}

TEST(NoInteractionNotice, NamesTheEnergiesAndWhy) {
  EXPECT_EQ(orvel::noInteractionNotice({1.0, 2.0}, {3, 4}, 10), "");
  EXPECT_EQ(orvel::noInteractionNotice({0.0, 1.0}, {0, 4}, 10),
            "No interaction at 0 MeV: a particle of 0 MeV is at rest and goes nowhere; the mean "
            "free path there is undefined, so its row reads nan.");
  const std::string many =
      orvel::noInteractionNotice({0.001, 0.002, 0.003, 0.004, 0.005, 0.006, 1.0},
                                 {0, 0, 0, 0, 0, 0, 9}, 10);
  EXPECT_EQ(many.rfind("No interaction at 6 energies, 0.001, 0.002, 0.003, 0.004, 0.005, ... MeV: "
                       "none of the 10 primaries had a discrete interaction",
                       0),
            0u)
      << many;
  EXPECT_NE(many.find("their rows read inf or nan."), std::string::npos) << many;
}

// The file's numbers as a stream with its default format writes them, byte for byte: the edge
// cases of %g (the switch to exponents at 1e-5 and 1e6, rounding up to a new digit, zeros
// trimmed, signed zero, infinities, NaN, subnormals) and 200000 random bit patterns.
TEST(AppendNumber, WritesWhatTheDefaultStreamWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.,    -0.,     1.,        -1.,       0.1,      1e-5,
                                9.99999e-5,     0.000099999995,      1e-4,     123456.,
                                999999., 999999.5, 1e6,    1234567.,  1e300,    -2.5e-300,
                                4.9e-324, 2.2250738585072014e-308,   1. / 3.,  2. / 3.,
                                100.,  0.5,     1e21,      123.4565,  inf,      -inf,
                                std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 bits(12345);
  for (int k = 0; k < 200000; ++k) {
    const std::uint64_t b = bits();
    double v;
    std::memcpy(&v, &b, sizeof v);
    values.push_back(v);
  }
  for (double v : values) {
    std::ostringstream stream;
    stream << v;
    std::string text;
    orvel::appendNumber(text, v);
    ASSERT_EQ(text, stream.str()) << std::hexfloat << v;
  }
  for (int i : {0, 7, -12, 399, 2147483647, -2147483647 - 1}) {
    std::string text;
    orvel::appendNumber(text, i);
    EXPECT_EQ(text, std::to_string(i));
  }
}
