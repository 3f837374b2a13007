#include "RunSupport.h"

#include "RunError.h"

namespace orvel {

std::vector<double> energyGrid(double minEnergy, double maxEnergy, int n) {
  std::vector<double> grid;
  if (n <= 0) return grid;
  grid.reserve(static_cast<std::size_t>(n));
  grid.push_back(minEnergy);
  if (n > 1) {
    const double d = (maxEnergy - minEnergy) / static_cast<double>(n - 1);
    for (int i = 1; i < n; ++i) grid.push_back(grid.back() + d);
  }
  return grid;
}

void requireCount(const std::string& what, int count, int minimum) {
  if (count < minimum) {
    throw RunError(RunError::Kind::InvalidInput,
                   what + " must be at least " + std::to_string(minimum) + ", not " +
                       std::to_string(count));
  }
}

}  // namespace orvel
