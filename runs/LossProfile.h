// How a charged particle's deposit is laid out along its step: not flat, but following its mean
// energy loss, which grows as it slows down (steepest just before it stops, the Bragg peak).
#pragma once

#include <algorithm>

namespace orvel {

// The most parts a step is cut into for the dose: a step that ends at rest, whose loss profile
// curves sharply, and an ordinary one, whose loss per length changes by a few percent.
constexpr int kMaxPartsStopping = 32;
constexpr int kMaxPartsSlowing = 8;

// Cumulative fractions f[0..n] of a step's deposit at n equal parts of its path (f[0] = 0,
// f[n] = 1) by the continuous-slowing-down picture: along the path the residual range falls
// linearly from range(e0) to range(e1), e1 = e0 - deposit (what a discrete secondary took is
// not lost along the path), and the energy lost up to a point is e0 minus energyAt(its range).
// Returns false, f untouched, where the profile is not defined (no loss, a range that does not
// fall); the caller then spreads the deposit uniformly.
template <class Range, class EnergyAt>
bool lossProfile(double e0, double deposit, int n, Range range, EnergyAt energyAt, double* f) {
  if (!(deposit > 0.0) || !(e0 > 0.0) || n < 1) return false;
  const double e1 = std::max(e0 - deposit, 0.0);
  const double r0 = range(e0);
  const double r1 = e1 > 0.0 ? range(e1) : 0.0;
  if (!(r0 > r1)) return false;
  const double lost = e0 - e1;
  f[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    const double r = r0 - (r0 - r1) * (static_cast<double>(i) / n);
    // clamped: interpolation of the tables may round a point past its neighbours
    f[i] = std::clamp((e0 - energyAt(r)) / lost, f[i - 1], 1.0);
  }
  f[n] = 1.0;
  return true;
}

}  // namespace orvel
