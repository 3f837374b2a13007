// How a charged particle's deposit is laid out along its step: not flat, but following its mean
// energy loss, which grows as it slows down (steepest just before it stops, the Bragg peak).
#pragma once

#include <algorithm>
#include <cmath>

namespace orvel {

// The most parts a step is cut into for the dose (about one per bin crossed).
constexpr int kMaxParts = 16;

// Cumulative fractions f[0..n] of a step's deposit at n equal parts of its path (f[0] = 0,
// f[n] = 1) by the continuous-slowing-down picture: along the path the residual range falls
// linearly from range(e0) to range(e1), e1 = e0 - deposit (what a discrete secondary took is
// not lost along the path), and the energy lost up to a point is e0 less the energy of that
// residual range. Between the two ends the range is the power law R ~ E^p through both (the
// Bragg-Kleeman rule, p from 1.4 to 1.8 for protons): the tables' own inverse is exact at its
// nodes but its slope jumps between them, which would draw teeth into the profile. A step that
// ends at rest takes p = e0 / (dedx(e0) range(e0)), the local slope at its start. Returns false,
// f untouched, where the profile is not defined (no loss, a range that does not fall); the
// caller then spreads the deposit uniformly.
template <class Range, class Dedx>
bool lossProfile(double e0, double deposit, int n, Range range, Dedx dedx, double* f) {
  if (!(deposit > 0.0) || !(e0 > 0.0) || n < 1) return false;
  const double e1 = e0 - deposit;
  const double r0 = range(e0);
  double p;
  double r1 = 0.0;
  if (e1 > 0.0) {
    r1 = range(e1);
    if (!(r0 > r1) || !(r1 > 0.0)) return false;
    p = std::log(r0 / r1) / std::log(e0 / e1);
  } else {
    const double s0 = dedx(e0);
    p = e0 / (s0 * r0);
  }
  if (!(p > 0.5 && p < 3.0)) return false;  // not a range-energy relation of a slowing particle
  const double invP = 1.0 / p;
  const double keep = std::max(e1, 0.0) / e0;  // energy fraction left at the end
  const double lost = 1.0 - keep;
  f[0] = 0.0;
  for (int i = 1; i < n; ++i) {
    const double u = static_cast<double>(i) / n;
    const double r = 1.0 - (1.0 - r1 / r0) * u;  // residual range over r0
    f[i] = std::clamp((1.0 - std::pow(r, invP)) / lost, f[i - 1], 1.0);
  }
  f[n] = 1.0;
  return true;
}

}  // namespace orvel
