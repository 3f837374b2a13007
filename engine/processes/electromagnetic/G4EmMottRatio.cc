#include "G4EmMottRatio.hh"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "G4PhysicalConstants.hh"

namespace G4EmMott {

namespace {

constexpr G4int kMottL = 200;      // partial waves at least (fast electrons: converged there)
constexpr G4int kMottReduce = 3;   // (1 - cos theta)^3 times the amplitudes

// The phase of Gamma(zr + i zi), Im ln Gamma, for zr >= 1/2: Lanczos's series (SIAM J. Numer.
// Anal. B 1 (1964) 86) with g = 7 and nine terms, written out in real arithmetic (the library's
// complex division and logarithm cost several times as much).
G4double ArgGamma(G4double zr, G4double zi) {
  static const G4double c[9] = {0.99999999999980993, 676.5203681218851, -1259.1392167224028,
                                771.32342877765313, -176.61502916214059, 12.507343278686905,
                                -0.13857109526572012, 9.9843695780195716e-6,
                                1.5056327351493116e-7};
  zr -= 1.;
  G4double xr = c[0], xi = 0.;
  for (G4int i = 1; i < 9; ++i) {
    const G4double wr = zr + static_cast<G4double>(i);
    const G4double d = c[i] / (wr * wr + zi * zi);
    xr += d * wr;
    xi -= d * zi;
  }
  const G4double tr = zr + 7.5;
  // Im[(z + 1/2) ln t - t + ln x], t = z + 7.5
  return (zr + 0.5) * std::atan2(zi, tr) + zi * 0.5 * std::log(tr * tr + zi * zi) - zi +
         std::atan2(xi, xr);
}

// The partial waves' shared part for a point charge z and speed beta: their number (the reduced
// series converges at small angles only once l passes a multiple of the Sommerfeld parameter;
// slow, heavy: lead at 1 keV needs some 800 waves for 1e-3 at 3.6 degrees), rho = sqrt(k^2 -
// (alpha Z)^2) shared by kappa = -|k| and +|k|, and the electron's phase of Gamma(rho + i y).
// A positron's y is the electron's negated, and the phase is odd in it (Im ln Gamma(conj w) =
// -Im ln Gamma(w); ArgGamma is odd in zi operation by operation): the electron's, negated.
struct Waves {
  G4int n = 0;
  std::vector<G4double> rho, argGamma;
};
Waves MakeWaves(G4int z, G4double beta) {
  const G4double az = CLHEP::fine_structure_const * z;
  const G4double y = az / beta;
  Waves w;
  w.n = std::max(kMottL, static_cast<G4int>(std::ceil(100. * std::abs(y))));
  w.rho.resize(w.n + 3);
  w.argGamma.resize(w.n + 3);
  for (G4int k = 1; k <= w.n + 2; ++k) {
    w.rho[k] = std::sqrt(static_cast<G4double>(k) * k - az * az);
    w.argGamma[k] = ArgGamma(w.rho[k], y);
  }
  return w;
}

// P_l and P_l^1 at the angles of the ratios, x_j = 1 - 2 s_j^2, by the recurrence the sums take;
// they depend on nothing else, so every element, speed and sign reads the same rows (made once,
// grown as a slower particle needs more waves, under the lock of Ratios).
struct Legendre {
  std::vector<std::array<G4double, kPoints>> p, q;
};
const Legendre& LegendreRows(G4int n) {
  static Legendre rows;
  auto& p = rows.p;
  auto& q = rows.q;
  if (p.empty()) {
    p.resize(2);
    q.resize(2);
    for (G4int j = 0; j < kPoints; ++j) {
      const G4double sv = static_cast<G4double>(j + 1) / kPoints, s2 = sv * sv;
      const G4double x = 1. - 2. * s2;
      p[0][j] = 1.;
      p[1][j] = x;
      q[0][j] = 0.;
      q[1][j] = std::sqrt(std::max(0., 1. - x * x));
    }
  }
  for (G4int l = static_cast<G4int>(p.size()) - 1; l < n; ++l) {
    const G4double c1 = 2. * l + 1., cl = l, cl1 = l + 1.;
    std::array<G4double, kPoints> p2{}, q2{};
    for (G4int j = 0; j < kPoints; ++j) {
      const G4double x = p[1][j];
      p2[j] = (c1 * x * p[l][j] - cl * p[l - 1][j]) / cl1;
      q2[j] = (c1 * x * q[l][j] - cl1 * q[l - 1][j]) / cl;
    }
    p.push_back(p2);
    q.push_back(q2);
  }
  return rows;
}

// R at s_j = j / kPoints for an electron (sign +1) or positron (-1) of speed beta, momentum pmc.
void ComputeRatios(G4int z, G4double beta, G4double pmc, G4double sign, const Waves& waves,
                   G4double* out) {
  using C = std::complex<G4double>;
  const G4double az = CLHEP::fine_structure_const * z;
  const G4double y = sign * az / beta, yw = sign * az / pmc;
  G4int n = waves.n;
  const std::vector<G4double>& rho = waves.rho;
  // exp(2 i delta_kappa) in the Coulomb field of a point charge (Dirac)
  auto phase = [&](G4int kappa) {
    const G4int k = std::abs(kappa), l = kappa < 0 ? -kappa - 1 : kappa;
    // (-kappa + i yw) / (rho + i y) times exp(i angle)
    const G4double r = rho[k], inv = 1. / (r * r + y * y);
    const G4double qr = (-kappa * r + yw * y) * inv, qi = (yw * r + kappa * y) * inv;
    const G4double angle = -2. * (sign * waves.argGamma[k]) + CLHEP::pi * (l + 1 - r);
    const G4double cs = std::cos(angle), sn = std::sin(angle);
    return C(qr * cs - qi * sn, qr * sn + qi * cs);
  };
  std::vector<C> a(n + 2), b(n + 2);
  for (G4int l = 0; l <= n + 1; ++l) {
    const C em = phase(-l - 1);
    const C ep = l > 0 ? phase(l) : C(0.);
    a[l] = static_cast<G4double>(l + 1) * (em - 1.) + static_cast<G4double>(l) * (ep - 1.);
    b[l] = l > 0 ? ep - em : C(0.);
  }
  // (1 - x) sum a_l P_l and (1 - x) sum b_l P_l^1 as series of their own
  for (G4int r = 0; r < kMottReduce; ++r) {
    std::vector<C> ra(n + 2), rb(n + 2);
    for (G4int l = 0; l <= n; ++l) {
      ra[l] = a[l] - (l + 1.) / (2. * l + 3.) * a[l + 1] -
              (l > 0 ? l / (2. * l - 1.) * a[l - 1] : C(0.));
      rb[l] = l == 0 ? C(0.)
                     : b[l] - (l + 2.) / (2. * l + 3.) * b[l + 1] -
                           (l > 1 ? (l - 1.) / (2. * l - 1.) * b[l - 1] : C(0.));
    }
    a.swap(ra);
    b.swap(rb);
    --n;
  }
  const G4double y2 = (az / beta) * (az / beta);
  // the Legendre sums at all the angles at once, the angles innermost (they vectorise)
  const Legendre& rows = LegendreRows(n);
  std::array<G4double, kPoints> fr{}, fi{}, gr{}, gi{};
  for (G4int j = 0; j < kPoints; ++j) {
    fr[j] = a[0].real() + a[1].real() * rows.p[1][j];
    fi[j] = a[0].imag() + a[1].imag() * rows.p[1][j];
    gr[j] = b[1].real() * rows.q[1][j];
    gi[j] = b[1].imag() * rows.q[1][j];
  }
  for (G4int l = 1; l < n; ++l) {
    const G4double ar = a[l + 1].real(), ai = a[l + 1].imag();
    const G4double br = b[l + 1].real(), bi = b[l + 1].imag();
    const std::array<G4double, kPoints>& p2 = rows.p[l + 1];
    const std::array<G4double, kPoints>& q2 = rows.q[l + 1];
    for (G4int j = 0; j < kPoints; ++j) {
      fr[j] += ar * p2[j];
      fi[j] += ai * p2[j];
      gr[j] += br * q2[j];
      gi[j] += bi * q2[j];
    }
  }
  for (G4int j = 0; j < kPoints; ++j) {
    const G4double sv = static_cast<G4double>(j + 1) / kPoints, s2 = sv * sv;
    // R = s^4 (|f|^2 + |g|^2) / y^2 for the unreduced sums; they carry (2 s^2)^3 here
    const G4double red = std::pow(2. * s2, kMottReduce);
    const G4double norm = fr[j] * fr[j] + fi[j] * fi[j] + (gr[j] * gr[j] + gi[j] * gi[j]);
    out[j] = s2 * s2 * norm / (red * red * y2);
  }
}

}  // namespace

void Ratios(G4int z, G4double beta, G4double pmc, G4double sign, G4double* out) {
  // every table of every run asks for the same few: remembered (a few kB per element). The
  // electron's and the positron's are made together, sharing the waves' phases of Gamma (the
  // tables of both are built in every job), and under the lock: the tables of several processes
  // are built at once, and the second to ask waits for them rather than making them again.
  using Key = std::tuple<G4int, G4double, G4double>;
  static std::map<Key, std::array<G4double, kPoints>> made;
  static std::mutex guard;
  const G4double s = sign < 0. ? -1. : 1.;
  const std::lock_guard<std::mutex> lock(guard);
  auto it = made.find(Key{z, beta, s});
  if (it == made.end()) {
    const Waves waves = MakeWaves(z, beta);
    std::array<G4double, kPoints> electron{}, positron{};
    ComputeRatios(z, beta, pmc, 1., waves, electron.data());
    ComputeRatios(z, beta, pmc, -1., waves, positron.data());
    made.emplace(Key{z, beta, 1.}, electron);
    made.emplace(Key{z, beta, -1.}, positron);
    it = made.find(Key{z, beta, s});
  }
  std::copy(it->second.begin(), it->second.end(), out);
}


namespace {
// From 0 to s: i3 = integral of 2 t^3 / (t^2 + a)^2 dt and i4 = integral of 2 t^4 / (t^2 + a)^2 dt
// (sa = sqrt(a)), the two parts of the moment of R - 1 = alpha + beta s on a piece.
void Primitives(G4double s, G4double a, G4double sa, G4double& i3, G4double& i4) {
  const G4double v = s * s;
  if (v < 1e-2 * a) {
    // well inside the screening the closed forms cancel to a few digits: their series in v / a
    const G4double q = -v / a;
    G4double s3 = 0., s4 = 0., qn = 1.;
    for (G4int n = 0; n < 8; ++n) {
      s3 += (n + 1) * qn / (2 * n + 4);
      s4 += (n + 1) * qn / (2 * n + 5);
      qn *= q;
    }
    const G4double t3 = 2. * v * v / (a * a);
    i3 = t3 * s3;
    i4 = t3 * s * s4;
    return;
  }
  i3 = std::log1p(v / a) - v / (v + a);
  i4 = 2. * s - 3. * sa * std::atan(s / sa) + a * s / (v + a);
}
}  // namespace

void ExcessMoments(const G4double* r, G4double a, G4double* out) {
  // integral of (R - 1) u / (u + a)^2 du = integral of 2 (R - 1) s^3 / (s^2 + a)^2 ds, exact for
  // R - 1 linear in s between the points (from 0 at s = 0)
  const G4double sa = std::sqrt(a);
  out[0] = 0.;
  G4double p3 = 0., p4 = 0., sum = 0.;
  for (G4int j = 1; j <= kPoints; ++j) {
    const G4double s0 = G4double(j - 1) / kPoints, s1 = G4double(j) / kPoints;
    const G4double e0 = j == 1 ? 0. : r[j - 2] - 1., e1 = r[j - 1] - 1.;
    const G4double slope = (e1 - e0) * kPoints, offset = e0 - slope * s0;
    G4double i3, i4;
    Primitives(s1, a, sa, i3, i4);
    sum += offset * (i3 - p3) + slope * (i4 - p4);
    p3 = i3;
    p4 = i4;
    out[j] = sum;
  }
}

G4double ExcessMoment(const G4double* excess, G4double u) {
  const G4double x = std::sqrt(std::clamp(u, 0., 1.)) * kPoints;
  const G4int j = std::min(static_cast<G4int>(x), kPoints - 1);
  return excess[j] + (x - j) * (excess[j + 1] - excess[j]);
}

G4double TransportFactor(const G4double* r, G4double a, G4double wMax) {
  const G4double moment = std::log1p(wMax / (2. * a)) - wMax / (wMax + 2. * a);
  G4double excess[kPoints + 1];
  ExcessMoments(r, a, excess);
  return std::max(0., 1. + ExcessMoment(excess, 0.5 * wMax) / moment);
}

}  // namespace G4EmMott
