#include "RunSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "RunError.h"

namespace orvel {

std::vector<double> energyGrid(double minEnergy, double maxEnergy, int n) {
  std::vector<double> grid;
  if (n <= 0) return grid;
  grid.reserve(static_cast<std::size_t>(n));
  grid.push_back(minEnergy);
  if (n == 1) return grid;
  // Each point from its own index: repeated addition lets the rounding of the increment pile up
  // (0.3 to 0 MeV in 5 steps would end below zero).
  const double span = maxEnergy - minEnergy;
  const double last = static_cast<double>(n - 1);
  const double low = std::min(minEnergy, maxEnergy);
  const double high = std::max(minEnergy, maxEnergy);
  for (int i = 1; i < n - 1; ++i) {
    const double point = minEnergy + span * static_cast<double>(i) / last;
    grid.push_back(std::clamp(point, low, high));
  }
  grid.push_back(maxEnergy);
  return grid;
}

std::vector<double> energyGrid(double minEnergy, double maxEnergy, int n, bool logarithmic) {
  if (!logarithmic || n <= 1) return energyGrid(minEnergy, maxEnergy, n);
  if (!(minEnergy > 0.0) || !(maxEnergy > 0.0)) {
    throw RunError(RunError::Kind::InvalidInput,
                   "logarithmic spacing needs both energies above zero; raise the minimum energy "
                   "or switch the spacing off");
  }
  // Linear in the logarithm, with the same exact ends and clamping as the linear grid.
  std::vector<double> grid = energyGrid(std::log(minEnergy), std::log(maxEnergy), n);
  for (double& e : grid) e = std::exp(e);
  grid.front() = minEnergy;
  grid.back() = maxEnergy;
  for (std::size_t i = 1; i + 1 < grid.size(); ++i) {
    grid[i] = std::clamp(grid[i], std::min(minEnergy, maxEnergy), std::max(minEnergy, maxEnergy));
  }
  return grid;
}

std::string noInteractionNotice(const std::vector<double>& energies,
                                const std::vector<long long>& counts, int primariesPerEnergy) {
  std::vector<double> none;
  for (std::size_t i = 0; i < energies.size() && i < counts.size(); ++i) {
    if (counts[i] == 0) none.push_back(energies[i]);
  }
  if (none.empty()) return std::string();
  // a long list helps nobody: the first few and how many
  constexpr std::size_t kShown = 5;
  std::ostringstream text;
  text << "No interaction at " << (none.size() == 1 ? "" : std::to_string(none.size()) + " energies, ");
  for (std::size_t i = 0; i < none.size() && i < kShown; ++i) {
    text << (i == 0 ? "" : ", ") << none[i];
  }
  text << (none.size() > kShown ? ", ..." : "") << " MeV: ";
  const bool atRest = none.front() == 0.0;
  if (atRest) text << "a particle of 0 MeV is at rest and goes nowhere; ";
  if (!atRest || none.size() > 1) {
    text << "none of the " << primariesPerEnergy
         << " primaries had a discrete interaction before it stopped or left the target; ";
  }
  text << "the mean free path there is undefined, so "
       << (none.size() == 1 ? "its row reads " : "their rows read ")
       << (atRest && none.size() == 1 ? "nan." : "inf or nan.");
  return text.str();
}

void requireCount(const std::string& what, int count, int minimum) {
  if (count < minimum) {
    throw RunError(RunError::Kind::InvalidInput,
                   what + " must be at least " + std::to_string(minimum) + ", not " +
                       std::to_string(count));
  }
}

void appendNumber(std::string& text, double value) {
  // to_chars in the general format with a precision is printf's %g, which the stream uses
  char digits[32];
  const auto end =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  text.append(digits, end.ptr);
}

void appendNumber(std::string& text, int value) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, end.ptr);
}

}  // namespace orvel
