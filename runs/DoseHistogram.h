// Binning of the depth-dose run: deposits spread along their steps into n equal bins from depth 0
// to the deepest post-step depth.
#pragma once

#include <vector>

class ScoringData;

namespace orvel {

// Bin of a point at depth x for bin size w: bin b holds (b w, (b + 1) w]; depths at 0 or below
// go to bin 0 and the deepest to bin n - 1.
int depthBin(double x, double w, int n);

// Adds energy e, spread uniformly between depths a and b, to hist (n bins of size w). Parts of
// the step above 0 or beyond n w count in the first or last bin.
void spreadDeposit(std::vector<double>& hist, double w, double a, double b, double e);

// The histogram of all deposits of data, n bins of size w.
std::vector<double> doseHistogram(const ScoringData& data, int n, double w);

}  // namespace orvel
