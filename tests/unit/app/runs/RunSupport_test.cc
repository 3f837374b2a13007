#include "RunSupport.h"

#include <gtest/gtest.h>

#include "RunError.h"

TEST(EnergyGrid, EachPointIsThePreviousPlusTheIncrement) {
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
  // Accumulated increments, not min + i d: 0.1 added twice is not 0.2 exactly.
  const std::vector<double> grid = orvel::energyGrid(0.0, 0.2, 3);
  EXPECT_EQ(grid[2], 0.1 + 0.1);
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
