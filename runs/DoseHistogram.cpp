#include "DoseHistogram.h"

#include <algorithm>
#include <cmath>

#include "ScoringData.h"

namespace orvel {

int depthBin(double x, double w, int n) {
  if (!(w > 0.0) || !(x > 0.0)) return 0;
  const double b = std::ceil(x / w) - 1.0;
  if (b >= static_cast<double>(n - 1)) return n - 1;
  return std::max(0, static_cast<int>(b));
}

void spreadDeposit(std::vector<double>& hist, double w, double a, double b, double e) {
  const int n = static_cast<int>(hist.size());
  const double lo = std::min(a, b);
  const double hi = std::max(a, b);
  const double length = hi - lo;
  if (!(length > 0.0) || !(w > 0.0)) {
    hist[static_cast<std::size_t>(depthBin(b, w, n))] += e;
    return;
  }
  const double zmax = w * static_cast<double>(n);
  if (lo < 0.0) hist.front() += e * (std::min(hi, 0.0) - lo) / length;
  if (hi > zmax) hist.back() += e * (hi - std::max(lo, zmax)) / length;
  const double s = std::max(lo, 0.0);
  const double t = std::min(hi, zmax);
  if (!(t > s)) return;
  const int first = std::min(static_cast<int>(s / w), n - 1);
  for (int k = first; k < n; ++k) {
    const double binLo = w * static_cast<double>(k);
    const double binHi = (k == n - 1) ? zmax : w * static_cast<double>(k + 1);
    if (binLo >= t) break;
    const double overlap = std::min(t, binHi) - std::max(s, binLo);
    if (overlap > 0.0) hist[static_cast<std::size_t>(k)] += e * overlap / length;
  }
}

std::vector<double> doseHistogram(const ScoringData& data, int n, double w) {
  std::vector<double> hist(static_cast<std::size_t>(n), 0.0);
  for (std::size_t j = 0; j < data.getNumberOfDeposits(); ++j) {
    spreadDeposit(hist, w, data.getPreDepth(j), data.getDepth(j), data.getDeposit(j));
  }
  return hist;
}

}  // namespace orvel
