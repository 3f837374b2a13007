// Small pieces the four calculations share.
#pragma once

#include <string>
#include <vector>

namespace orvel {

// n evenly spaced energies from the minimum to the maximum, both exact; point i is
// min + (max - min) i / (n - 1), never outside the two ends.
std::vector<double> energyGrid(double minEnergy, double maxEnergy, int n);

// With logarithmic spacing: equal ratios, point i is min (max/min)^(i / (n - 1)), both ends
// exact. Throws RunError(InvalidInput) unless both energies are above zero (when n > 1).
std::vector<double> energyGrid(double minEnergy, double maxEnergy, int n, bool logarithmic);

// The mean-free-path scan's word on the energies where no primary interacted (counts[i] == 0 at
// energies[i], in MeV): which energies, and why their rows read inf or nan. Empty when every
// energy had an interaction.
std::string noInteractionNotice(const std::vector<double>& energies,
                                const std::vector<long long>& counts, int primariesPerEnergy);

// Throws RunError(InvalidInput) unless count >= minimum; what names the count for the message.
void requireCount(const std::string& what, int count, int minimum);

// Appends value as a stream with its default format writes it (six significant digits, the
// shorter of fixed and scientific: printf's %g in the C locale), without the stream's cost.
void appendNumber(std::string& text, double value);
void appendNumber(std::string& text, int value);

}  // namespace orvel
