// Small pieces the four calculations share.
#pragma once

#include <string>
#include <vector>

namespace orvel {

// n energies, the first the minimum, each next one the previous plus (max - min)/(n - 1).
std::vector<double> energyGrid(double minEnergy, double maxEnergy, int n);

// Throws RunError(InvalidInput) unless count >= minimum; what names the count for the message.
void requireCount(const std::string& what, int count, int minimum);

}  // namespace orvel
