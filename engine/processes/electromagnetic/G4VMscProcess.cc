#include "G4VMscProcess.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <utility>

#include "G4EmChargedLoss.hh"
#include "G4VEmChargedLossProcess.hh"
#include "G4EmMottRatio.hh"
#include "G4EmLossMaterial.hh"
#include "G4Element.hh"
#include "G4ExpOfSmall.hh"
#include "G4FastLog.hh"
#include "G4FiniteGuard.hh"
#include "G4LogKineticEnergy.hh"
#include "G4Material.hh"
#include "G4Navigator.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4ProductionCutsTable.hh"
#include "G4PhysicalConstants.hh"
#include "G4Pow.hh"
#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4SystemOfUnits.hh"
#include "G4TableEnergyTop.hh"
#include "G4Track.hh"
#include "G4VacuumMaterial.hh"
#include "Randomize.hh"

namespace {
constexpr G4int kBinsPerDecade = 20;
const G4double kEmin = G4VMscProcess::kTableLowEnergy;
const G4double kEmax = G4VMscProcess::kTableHighEnergy;
// <r> / sqrt(t^2 - z^2): the chord and the path differ by the lateral excursion; the fraction
// of it that ends up sideways at the end point (rather than lost to back-and-forth) is ~0.7.
constexpr G4double kLateralFraction = 0.73;
// Mixed scheme: collisions above the cut angle are taken one by one, about this many per
// transport mean free path; the rest are many small ones summed into one soft deflection.
constexpr G4double kHardPerLambda1 = 8.;
// A long step (K above kMaxHard / kHardPerLambda1) takes no more than about this many hard
// collisions: its cut angle rises instead, and the soft part carries more of K. Past a
// transport length the angle has lost the single-scattering shape that the hard part is for.
constexpr G4double kMaxHard = 8.;

// Gauss-Legendre rules on [0, 1] (nodes 1/2 -+ d_j with weight w_j, and 1/2 with wMid when
// the number of points is odd), 3 to 7 points.
struct GaussRule {
  G4int pairs;
  G4double d[3], w[3];
  G4double wMid;
};
constexpr GaussRule kGauss[] = {
    {1, {0.38729833462074169}, {0.27777777777777778}, 0.44444444444444444},
    {2, {0.43056815579702629, 0.16999052179242813}, {0.17392742256872693, 0.32607257743127307}, 0.},
    {2, {0.453089922969332, 0.26923465505284155}, {0.11846344252809454, 0.23931433524968323},
     0.28444444444444444},
    {3, {0.46623475710157601, 0.33060469323313226, 0.11930959304159845},
     {0.085662246189585172, 0.1803807865240693, 0.23395696728634552}, 0.},
    {3, {0.47455395617137926, 0.37076559279969722, 0.20292257568869858},
     {0.064742483084434847, 0.13985269574463833, 0.19091502525255947}, 0.20897959183673469},
};
// Largest K for the rules with 3, 4, 5, 6 and 7 points over the whole path: below them the
// relative error of the depth lost to scattering, 1 - <z>/t, stays under 5e-5 (3 points, as
// short steps always had) and under 4e-6 (4 to 7 points), over every convex cubic K(s) the
// clamp below lets by (against a 20000-interval Simpson sum in long double).
constexpr G4double kGaussMaxK[] = {0.1, 0.6, 1.3, 2.3, 3.2};

// Mean depth <z> over a true path t (Lewis 1950: d<z>/ds = <cos theta> = exp(-K(s))), with K(s)
// the cubic in u = s/t that has K(0) = 0, K(t) = k and the slopes t / lambda1 at both ends
// (x at the start, y at the end: lambda1 shrinks with the energy along the path, so K grows
// faster toward the end). Up to K = 3.2 one Gauss-Legendre rule over the whole path, its order
// rising with K; beyond, three points on pieces of at most half a transport length; with
// lambda1 held, t (1 - e^-K) / K.
// The end slope is held where K(s) would not be convex (a path that ends near rest: there
// lambda1 falls so fast that a cubic through both slopes would dip below zero).
// e^o + e^-o (out of line: the rare long step's)
[[gnu::noinline]] G4double TwoCosh(G4double o) {
  const G4double eo = G4FastExp(o);
  return eo + 1. / eo;
}

[[gnu::flatten]] G4double MeanDepthCubic(G4double t, G4double x, G4double y, G4double k) {
  if (x > k) {
    x = k;  // interpolation noise on a short path: lambda1 held
    y = k;
  }
  y = std::clamp(y, 0.5 * (3. * k - x), 3. * k - 2. * x);
  const G4double c3 = x + y - 2. * k, c2 = k - x - c3;
  if (k < 1e-3) {
    // short step (every hadron step): exp(-K) to second order, the rest below k^3 / 6
    // (the thirds, fifths and sevenths as products: no division at every hadron step)
    constexpr G4double third = 1. / 3., fifth = 1. / 5., seventh = 1. / 7.;
    const G4double i1 = x * 0.5 + c2 * third + c3 * 0.25;
    const G4double i2 = x * x * third + x * c2 * 0.5 + (c2 * c2 + 2. * x * c3) * fifth +
                        c2 * c3 * third + c3 * c3 * seventh;
    return t * (1. - i1 + 0.5 * i2);
  }
  // lambda1 held (K linear in s): the closed form, at any length
  if (std::abs(c2) + std::abs(c3) <= 1e-12 * k) return t * -G4Expm1OfSmall(-k) / k;
  auto f = [&](G4double u) { return G4FastExp(-u * (x + u * (c2 + u * c3))); };
  std::size_t r = 0;
  while (r + 1 < std::size(kGaussMaxK) && k >= kGaussMaxK[r]) ++r;
  if (k < kGaussMaxK[r]) {
    // K about the middle, K(1/2 + s) = e(s^2) + o(s) with e even and o odd: a pair of nodes
    // 1/2 -+ d adds e^-e(d^2) 2 cosh o(d), one exp per pair and the cosh by its series while o
    // is small (most steps), from one exp and its inverse beyond
    const G4double a0 = 0.5 * (x + 0.5 * (c2 + 0.5 * c3));
    const G4double a1 = x + c2 + 0.75 * c3, a2 = c2 + 1.5 * c3;
    const GaussRule& g = kGauss[r];
    G4double sum = g.wMid > 0. ? g.wMid * G4FastExp(-a0) : 0.;
    for (G4int j = 0; j < g.pairs; ++j) {
      const G4double d = g.d[j], dd = d * d;
      const G4double o = d * (a1 + c3 * dd), oo = o * o;
      // 2 cosh o to o^18 (the next term, 2 / 20!, is below 1e-18 while |o| <= 1)
      const G4double twoCosh =
          oo <= 1. ? 2. + oo * (1. + oo * (1. / 12. + oo * (1. / 360. + oo * (1. / 20160. +
                     oo * (1. / 1814400. + oo * (1. / 239500800. + oo * (1. / 43589145600. +
                     oo * (1. / 10461394944000. + oo * (1. / 3201186852864000.)))))))))
                   : TwoCosh(o);
      sum += g.w[j] * G4FastExp(-(a0 + a2 * dd)) * twoCosh;
    }
    return t * sum;
  }
  constexpr G4double du = 0.3872983346207417;  // sqrt(3/5) / 2
  constexpr G4double w0 = 8. / 18., w1 = 5. / 18.;
  const G4int pieces = 1 + static_cast<G4int>(std::min(k, 2000.) * 2.);
  const G4double h = 1. / pieces;
  G4double sum = 0.;
  for (G4int p = 0; p < pieces; ++p) {
    const G4double u0 = (p + 0.5) * h;
    sum += w0 * f(u0) + w1 * (f(u0 - du * h) + f(u0 + du * h));
  }
  return t * h * sum;
}
// Up to this many transport lengths a step's depth comes from the cubic above; beyond, from
// the tabulated depth to the end of the range, whose difference is then precise enough.
constexpr G4double kCubicDepthMaxK = 3.;

// Near a boundary, an e-/e+ step beyond the safety is at most this fraction of the range, and of
// lambda1 (K small, so the mean depth is right); a hinge there is at most kMaxKNearBoundary lambda1,
// or, more than kDeepRangeShare of the range from the boundary, kHingeRangeShare of the range
// where that is longer.
// (Where lambda1 exceeds the range, a fast electron in a light element, the range's share sets
// that step: at 8% still a small part of the range, with K under 0.03 by the lambda1 bound.)
constexpr G4double kFacRange = 0.08;
constexpr G4double kFacLambda = 0.03;
constexpr G4double kMaxKNearBoundary = 0.5;
constexpr G4double kDeepRangeShare = 0.5;
constexpr G4double kHingeRangeShare = 0.1;

// cos and sin of 2 pi u for u in [0, 1]: the nearest of 128 points of the circle from a table,
// turned by the rest delta (|delta| <= pi / 128) with its Taylor series to delta^7 (sine) and
// delta^6 (cosine), whose remainders are below 1e-17; half the arithmetic of a series over the
// octant, and each scattering of a step needs one.
struct AzimuthTable {
  static constexpr G4int kN = 128;
  G4double cs[kN + 1][2];
  AzimuthTable() {
    // in long double, so that the points are the circle's to the last bit (2 pi rounded to
    // double would be off by up to 7e-16 at the end of the turn)
    for (G4int j = 0; j <= kN; ++j) {
      const long double a = 6.283185307179586476925286766559L * j / kN;
      cs[j][0] = static_cast<G4double>(std::cos(a));
      cs[j][1] = static_cast<G4double>(std::sin(a));
    }
  }
};
const AzimuthTable kAzimuth;

[[gnu::always_inline]] inline void CosSinOfTurn(G4double u, G4double& cosPhi, G4double& sinPhi) {
  const G4double q = u * AzimuthTable::kN;
  // nearest point by truncation (q >= 0); anything outside [0, 1] reads the last point
  const G4int j = std::min(static_cast<unsigned>(static_cast<G4int>(q + 0.5)),
                           static_cast<unsigned>(AzimuthTable::kN));
  const G4double d = (q - j) * (CLHEP::twopi / AzimuthTable::kN);
  const G4double d2 = d * d;
  const G4double s = d + d * d2 * (-1. / 6. + d2 * (1. / 120. - d2 * (1. / 5040.)));
  const G4double cm1 = d2 * (-0.5 + d2 * (1. / 24. - d2 * (1. / 720.)));  // cos delta - 1
  const G4double c0 = kAzimuth.cs[j][0], s0 = kAzimuth.cs[j][1];
  cosPhi = c0 + (c0 * cm1 - s0 * s);
  sinPhi = s0 + (s0 * cm1 + c0 * s);
}

// dir turned by the polar angle of cos theta (sin^2 theta given) at the azimuth 2 pi u about
// itself; the frame is the one of G4GammaSamplers::RotateToAxis, the azimuth comes without a
// library call (a step with hard collisions turns the direction once per collision).
// (in line: a step turns about three times, and the call was a fifth of each turn)
[[gnu::always_inline]] inline G4ThreeVector Turn(const G4ThreeVector& dir, G4double cosTheta,
                                                 G4double sin2Theta, G4double u) {
  G4double cosPhi, sinPhi;
  CosSinOfTurn(u, cosPhi, sinPhi);
  const G4double ux = dir.x(), uy = dir.y(), uz = dir.z();
  const G4double perp2 = ux * ux + uy * uy;
  if (perp2 > 0.) {
    // sin theta / sqrt(perp2) by one root and one division: the collisions of a step follow
    // each other, and this is their critical path
    const G4double s = std::sqrt(sin2Theta / perp2);
    const G4double ax = s * cosPhi, bx = s * sinPhi;
    return G4ThreeVector(ux * uz * ax - uy * bx + ux * cosTheta,
                         uy * uz * ax + ux * bx + uy * cosTheta, -perp2 * ax + uz * cosTheta);
  }
  const G4double sinTheta = std::sqrt(sin2Theta);
  const G4double a = sinTheta * cosPhi, b = sinTheta * sinPhi;
  return uz >= 0. ? G4ThreeVector(a, b, cosTheta) : G4ThreeVector(-a, b, -cosTheta);
}

[[gnu::always_inline]] inline G4ThreeVector Deflect(const G4ThreeVector& dir, G4double cosTheta,
                                                    G4double u) {
  return Turn(dir, cosTheta, std::max(0., (1. - cosTheta) * (1. + cosTheta)), u);
}

// The same turn given w = 1 - cos theta (in [0, 2]), sin^2 theta as w (2 - w) without the
// rounding of 1 - cos theta at small angles.
[[gnu::always_inline]] inline G4ThreeVector DeflectW(const G4ThreeVector& dir, G4double w,
                                                     G4double u) {
  return Turn(dir, 1. - w, w * (2. - w), u);
}

// w = 1 - cos Theta to a fixed axis after a collision of w1 = 1 - cos theta at the azimuth
// 2 pi u about the direction it meets (w before): cos Theta' = cos Theta cos theta
// - sin Theta sin theta cos(2 pi u), written in w so that small angles keep their digits.
[[gnu::always_inline]] inline G4double ComposeW(G4double w, G4double w1, G4double u) {
  G4double cosPsi, sinPsi;
  CosSinOfTurn(u, cosPsi, sinPsi);
  const G4double s = std::sqrt(std::max(0., w * (2. - w) * (w1 * (2. - w1))));
  return std::clamp(w + w1 - w * w1 + s * cosPsi, 0., 2.);
}

// 1 - e^-x for x >= 0: below 2^-10 from its series to x^5 (the next term is below 2e-18 of it:
// most hadron steps), else in full
inline G4double OneMinusExpOfMinusShort(G4double x) {
  if (x <= 0x1p-10) return x * (1. - x * (0.5 - x * (1. / 6. - x * (1. / 24. - x * (1. / 120.)))));
  // to x^8 below 2^-5 (the next term below 3e-18 of it)
  if (x <= 0x1p-5) {
    return x * (1. - x * (0.5 - x * (1. / 6. - x * (1. / 24. - x * (1. / 120. - x * (1. / 720. -
           x * (1. / 5040. - x * (1. / 40320.))))))));
  }
  return G4OneMinusExpOfMinus(x);
}

// Poisson number with mean m (at most a few tens here) by inversion of one uniform u; rest gets
// where u fell inside the number's own probability, (u - P(N < n)) / P(n): a uniform of its
// own, independent of n, which the step spends on an azimuth instead of drawing one.
// 1/n for the walk below: a multiplication at each number instead of a division (the walk's
// chain of dependent operations)
struct Inverses {
  static constexpr G4int kN = 64;
  G4double v[kN + 1];
  constexpr Inverses() : v() {
    for (G4int n = 1; n <= kN; ++n) v[n] = 1. / n;
  }
};
constexpr Inverses kInverse;

G4int SamplePoisson(G4double m, G4double u, G4double& rest) {
  G4double p = G4FastExp(-m), below = 0.;
  G4int n = 0;
  // the sum of the probabilities may round to just below a u next to 1: the walk stops where
  // they have become negligible beyond the mode, not at a fixed count
  while (u >= below + p && (p > 1e-18 || n <= m)) {
    below += p;
    ++n;
    p *= n <= Inverses::kN ? m * kInverse.v[n] : m / n;
  }
  rest = p > 0. ? std::min((u - below) / p, 1.) : 0.;
  return n;
}

// Soft part of the mixed scheme: many small deflections add up to a near-Gaussian in theta,
// taken as w = 1 - cos theta exponential with scale b on [0, 2] (isotropic as b grows); b is
// set so that <w> = m, b = m + 2 / (e^{2/b} - 1). Below m = 0.05 the truncation is below 1e-17
// and b = m; above, b(m) and 1 - e^{-2/b} come from a table on m made once.
struct SoftScale {
  static constexpr G4int kN = 512;
  static constexpr G4double kMlo = 0.05, kMhi = 0.9;
  G4double b[kN + 1], q[kN + 1];
  SoftScale() {
    G4double s = kMlo;
    for (G4int j = 0; j <= kN; ++j) {
      const G4double m = kMlo + (kMhi - kMlo) * j / kN;
      // <w>(b) = b - 2 / (e^{2/b} - 1) grows with b (the fixed point b = m + 2 / (e^{2/b} - 1)
      // creeps toward m = 1): Newton from the previous node's root, some ten steps, kept inside
      // the bracket the signs give (else its midpoint, geometric while it spans decades)
      G4double lo = m, hi = 1e9;
      s = std::max(s, m);
      for (int it = 0; it < 200; ++it) {
        const G4double x = 2. / s, e = std::expm1(x);
        const G4double f = s - 2. / e - m;
        (f < 0. ? lo : hi) = s;
        G4double next = s - f / (1. - x * x * (e + 1.) / (e * e));
        if (!(next > lo && next < hi)) next = hi > 4. * lo ? std::sqrt(lo * hi) : 0.5 * (lo + hi);
        const G4bool done = std::abs(next - s) <= 1e-15 * s;
        s = next;
        if (done) break;
      }
      b[j] = s;
      q[j] = -std::expm1(-2. / s);
    }
  }
};
const SoftScale& TheSoftScale() {
  static const SoftScale table;
  return table;
}

// An exponential variate of mean 1: a stream engine's ziggurat (one draw, no logarithm, on
// nearly every call), -ln(1 - u) from any other engine.
inline G4double ExponentialFrom(G4StreamEngine& rng) { return rng.Exponential(); }
template <class Engine>
G4double ExponentialFrom(Engine& rng) {
  return -G4FastLog1p(-rng.flat());
}

// w = 1 - cos theta of the soft part (in [0, 2])
template <class Engine>
G4double SampleSoftW(G4double m, Engine& rng) {
  // below kMlo the truncation at w = 2 is beyond e^-40: w is b = m times an exponential variate
  if (m <= SoftScale::kMlo) return std::min(m * ExponentialFrom(rng), 2.);
  if (m > SoftScale::kMhi) return 2. * rng.flat();
  const SoftScale& s = TheSoftScale();
  const G4double x = (m - SoftScale::kMlo) * (SoftScale::kN / (SoftScale::kMhi - SoftScale::kMlo));
  const G4int j = std::min(static_cast<G4int>(x), SoftScale::kN - 1);
  const G4double f = x - j;
  const G4double b = s.b[j] + f * (s.b[j + 1] - s.b[j]);
  const G4double q = s.q[j] + f * (s.q[j + 1] - s.q[j]);
  // inverse of the truncated exponential: w = -b ln(1 - u (1 - e^{-2/b}))
  return std::clamp(-b * G4FastLog1p(-rng.flat() * q), 0., 2.);
}
// A hadron's direction after a step (no Mott ratio: every candidate is kept, hadron steps are a
// few thousandths of lambda1 and rarely see a hard collision): the soft deflection of kSoft
// transport lengths and a Poisson number of mean `mean` of hard ones, uniform in y = 1/(w + 2a)
// between the cut's y0 and y0 - length; cut(y0, length, 2a) is asked only when one is drawn.
// The number first: when none collided (most steps) the uniform that said so, rescaled, is
// uniform and independent of that, and turns the soft deflection.
template <class Engine, class Cut>
G4ThreeVector HadronDirection(G4double kSoft, G4double mean, const G4ThreeVector& dir0,
                              Engine& rng, Cut cut) {
  G4double p = rng.flat();
  G4int n = 0;
  G4double u;
  // e^-m >= 1 - m: a uniform below 1 - m (less a margin for the rounding of both sides) is
  // below e^-m, and no exp is needed
  const G4double none = 1. - mean - 1e-14;
  if (p <= none) {
    u = p / none;
  } else {
    const G4double limit = G4FastExp(-mean);
    while (p > limit) {
      p *= rng.flat();
      ++n;
    }
    u = rng.flat();
  }
  G4ThreeVector dir = dir0;
  if (kSoft > 1e-12) dir = DeflectW(dir0, SampleSoftW(OneMinusExpOfMinusShort(kSoft), rng), u);
  if (n == 0) return dir;
  G4double inv0, hard, a2;
  cut(inv0, hard, a2);
  for (G4int i = 0; i < n; ++i) {
    const G4double w = std::max(0., 1. / (inv0 - rng.flat() * hard) - a2);
    dir = Deflect(dir, std::clamp(1. - w, -1., 1.), rng.flat());
  }
  return dir;
}
}  // namespace

G4double G4VMscProcess::SampleSoftCosine(G4double m, CLHEP::HepRandomEngine& rng) {
  if (G4StreamEngine* stream = G4Random::AsStream(rng)) return 1. - SampleSoftW(m, *stream);
  return 1. - SampleSoftW(m, rng);
}

G4VMscProcess::G4VMscProcess(const G4String& name, G4bool boundaryLimit)
    : G4VContinuousDiscreteProcess(name, fElectromagnetic), fBoundaryLimit(boundaryLimit) {
  SetProcessSubType(10);
  pParticleChange = &aParticleChange;
  enablePostStepDoIt = false;
  fAppliesAlongStepDirectly = true;
}

G4double G4VMscProcess::ScreeningPerAtom(G4int Z, G4double nucleons, G4double T, G4double mass,
                                         G4double charge, G4double& screening, G4double& wMax) {
  const G4double pc2 = T * (T + 2. * mass);  // (p c)^2
  screening = 1.;
  wMax = 2.;
  if (pc2 <= 0.) return 0.;
  const G4double etot = T + mass;
  const G4double beta2 = pc2 / (etot * etot);
  const G4double pbc = pc2 / etot;  // p beta c
  // Moliere's screening parameter with the Thomas-Fermi radius 0.885 a0 Z^-1/3
  const G4double aTF = 0.88534 * Bohr_radius / G4Pow::GetInstance()->Z13(Z);
  const G4double az = fine_structure_const * Z * charge;
  screening = hbarc * hbarc / (4. * pc2 * aTF * aTF) * (1.13 + 3.76 * az * az / beta2);
  // The nucleus is not a point: no scattering beyond the momentum transfer hbar / R_N, which
  // cuts the large-angle tail of heavy particles (R_N = 1.27 fm A^1/3). That wave (Born) limit
  // holds while the Sommerfeld parameter eta = z Z alpha / beta is below about 1; above it a
  // heavy particle follows its classical Rutherford orbit, which stays outside the nucleus up to
  // the angle whose closest approach is R_N: sin(theta / 2) = D / (2 R_N - D), D = 2 z Z e^2 /
  // (p v) the collision diameter, negative for attraction (Bohr, Mat. Fys. Medd. Dan. Vid. Selsk.
  // 18 (1948) no. 8). The larger angle is kept: for protons in lead (eta 1.9 at 50 MeV) the
  // orbit's, 4.6 times the wave limit, without which their mean projected range came out 0.8%
  // beyond ICRU Report 49's. e-/e+ keep the wave limit (eta < 0.6; their Mott ratios are of a
  // point nucleus).
  const G4double rN = 1.27 * fermi * std::cbrt(nucleons);
  const G4double k = charge * classic_electr_radius * electron_mass_c2 / pbc;
  wMax = std::min(2., hbarc * hbarc / (2. * pc2 * rN * rN));
  if (mass > 2. * electron_mass_c2) {
    const G4double d = 2. * Z * k;  // collision diameter, signed: > 0 repels
    const G4double sinHalf = std::abs(d) / (2. * rN - d);
    if (sinHalf > 0.) wMax = std::max(wMax, std::min(2., 2. * sinHalf * sinHalf));
  }
  return twopi * Z * (Z + 1.) * k * k;
}

void G4VMscProcess::BuildPhysicsTable(const G4ParticleDefinition& particle) {
  if (&particle != fParticle) fTables.Build().clear();  // they were the previous particle's
  fParticle = &particle;
  fMass = particle.GetPDGMass();
  fCharge = particle.GetPDGCharge() / eplus;
  const G4int n = static_cast<G4int>(std::log10(kEmax / kEmin) * kBinsPerDecade) + 1;
  fLogEmin = std::log(kEmin);
  fInvDLog = kBinsPerDecade / std::log(10.);
  fEnergy.resize(n);
  fLastNode = n - 2;
  // the energy-loss tables' nodes to the last bit: the loss models asked at them here and there
  // answer once (G4EmStopping and G4EmBrem keep what they computed)
  for (G4int i = 0; i < n; ++i) fEnergy[i] = kEmin * std::pow(10., G4double(i) / kBinsPerDecade);
  TheSoftScale();  // made here, not in the first step

  // the geometry's materials only, a vacuum none (particles cross it straight); a table needs
  // no cut, so one already built is kept
  const G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  for (std::size_t c = 0; c < cuts->GetTableSize(); ++c) {
    const G4MaterialCutsCouple* couple = cuts->GetMaterialCutsCouple(static_cast<G4int>(c));
    if (couple != nullptr && couple->IsUsed() && !G4IsVacuum(*couple->GetMaterial()))
      FindOrBuildTable(couple->GetMaterial());
  }
}

std::size_t G4VMscProcess::GetNumberOfBuiltTables() const {
  return static_cast<std::size_t>(std::count_if(
      fTables->begin(), fTables->end(), [](const Table& t) { return t.material != nullptr; }));
}

void G4VMscProcess::FindOrBuildTable(const G4Material* m) {
  // a worker's copy reads the master's tables and builds none
  if (m == nullptr || fParticle == nullptr || fTables.IsCopy()) return;
  const G4double top = G4TableEnergyTop::Get();
  if (const Table* built = Find(m); built != nullptr && built->top >= top) return;
  std::vector<Table>& tables = fTables.Build();
  if (tables.size() <= m->GetIndex()) tables.resize(m->GetIndex() + 1);
  const G4EmLossKind kind = G4EmChargedLoss::Classify(*fParticle);
  const G4int n = static_cast<G4int>(fEnergy.size());
  std::vector<G4double> lambda1(n), kappa(n), dedx(n);
  Table& t = tables[m->GetIndex()];
  t = Table();
  t.top = top;
  // the nodes the run can reach; those above hold the last of them
  const G4int exact = static_cast<G4int>(G4TableEnergyTop::Nodes(
      static_cast<std::size_t>(n), [this](std::size_t i) { return fEnergy[i]; }));
  // the build's columns, packed by node at the end
  struct {
    std::vector<G4double> dLnRange, lnKappa, dLnKappa, lnLambda1, dLnLambda1, lnDepth, dLnDepth;
    std::vector<G4double> a2, invWmax, hard, hardRate, softShare, moment, mottMax, mottSplitW,
        mottLow;
  } col;
  t.material = m;
  t.range.resize(n);
  t.invDLnRange.assign(n, 0.);
  t.lnRange.resize(n);
  col.dLnRange.assign(n, 0.);
  col.lnKappa.resize(n);
  col.dLnKappa.assign(n, 0.);
  col.lnLambda1.resize(n);
  col.dLnLambda1.assign(n, 0.);
  col.lnDepth.resize(n);
  col.dLnDepth.assign(n, 0.);
  col.a2.resize(n);
  col.invWmax.resize(n);
  col.hard.resize(n);
  col.hardRate.resize(n);
  col.softShare.resize(n);
  col.moment.resize(n);
  col.mottMax.assign(n, 1.);
  const G4EmLossMaterial loss = G4EmMakeLossMaterial(*m);
  const G4double* atoms = m->GetVecNbOfAtomsPerVolume();
  // electrons and positrons: the Mott ratio of each element at the energies of its table
  constexpr G4int kMottS = G4EmMott::kPoints, kMottE = G4EmMott::kEnergies;
  const std::size_t nEl = m->GetNumberOfElements();
  const G4bool mott = fMass < 2. * electron_mass_c2;
  std::vector<G4double> mottR(mott ? nEl * kMottE * kMottS : 0);
  // those the exact nodes interpolate between
  const G4int mottTop = std::min(
      kMottE - 1,
      std::min(static_cast<G4int>(std::clamp(3. * std::log10(fEnergy[exact - 1] / keV), 0.,
                                             kMottE - 1.)),
               kMottE - 2) + 1);
  for (std::size_t k = 0; mott && k < nEl; ++k) {
    for (G4int e = 0; e <= mottTop; ++e) {
      const G4double T = keV * std::pow(10., e / 3.);
      const G4double pmc = std::sqrt(T * (T + 2. * fMass)) / fMass;
      const G4double beta = pmc / ((T + fMass) / fMass);
      G4EmMott::Ratios(m->GetElement(static_cast<G4int>(k))->GetZasInt(), beta, pmc,
                       fCharge < 0. ? 1. : -1., &mottR[(k * kMottE + e) * kMottS]);
    }
  }
  std::vector<G4double> rowR(kMottS);
  if (mott) t.mottShape.assign(std::size_t(n) * (kMottS + 1), 0.);
  if (mott) t.mottExcess.assign(std::size_t(n) * (kMottS + 1), 0.);
  col.mottSplitW.assign(n, 2.);
  col.mottLow.assign(n, 1.);
  for (G4int i = 0; i < exact; ++i) {
    G4double s = 0., sRutherford = 0., weight = 0., logA = 0., logW = 0.;
    // place of the energy among the Mott energies (log-linear, held beyond the last)
    const G4double xe = std::clamp(3. * std::log10(fEnergy[i] / keV), 0., kMottE - 1.);
    const G4int e0 = std::min(static_cast<G4int>(xe), kMottE - 2);
    const G4double fe = xe - e0;
    for (std::size_t k = 0; k < nEl; ++k) {
      const G4Element* el = m->GetElement(static_cast<G4int>(k));
      G4double a = 0., w = 0.;
      const G4double c = ScreeningPerAtom(el->GetZasInt(), el->GetN(), fEnergy[i], fMass,
                                          fCharge, a, w);
      const G4double moment1 = std::log1p(w / (2. * a)) - w / (w + 2. * a);
      G4double sigma1 = c * moment1;
      sRutherford += atoms[k] * sigma1;
      if (mott && c > 0.) {
        const G4double* r0 = &mottR[(k * kMottE + e0) * kMottS];
        for (G4int j = 0; j < kMottS; ++j) rowR[j] = r0[j] + fe * (r0[j + kMottS] - r0[j]);
        // as G4EmMott::TransportFactor; an element alone keeps its excess for the sampling
        G4double* excess = &t.mottExcess[std::size_t(i) * (kMottS + 1)];
        G4EmMott::ExcessMoments(rowR.data(), a, excess);
        sigma1 *= std::max(0., 1. + G4EmMott::ExcessMoment(excess, 0.5 * w) / moment1);
        // the shape of the hard tail: R averaged with the weights of the screening
        G4double* shape = &t.mottShape[std::size_t(i) * (kMottS + 1)];
        shape[0] += atoms[k] * c;
        for (G4int j = 0; j < kMottS; ++j) shape[j + 1] += atoms[k] * c * rowR[j];
      }
      s += atoms[k] * sigma1;
      // a compound scatters with one effective screening and cut-off, weighted by n Z(Z+1)
      weight += atoms[k] * c;
      logA += atoms[k] * c * std::log(a);
      logW += atoms[k] * c * std::log(w);
    }
    const G4double a2 = 2. * (weight > 0. ? std::exp(logA / weight) : 1.);
    const G4double wMax = weight > 0. ? std::exp(logW / weight) : 2.;
    // the split into hard and soft collisions depends on the energy alone
    const G4double moment = std::log1p(wMax / a2) - wMax / (wMax + a2);  // sigma1 / c
    const G4double hTotal = 1. / a2 - 1. / (wMax + a2);                   // sigma_el / c
    G4double hard = std::min(kHardPerLambda1 * moment, hTotal);
    G4double wc = 1. / (hard + 1. / (wMax + a2)) - a2;
    if (wc < 1e-12 * a2) {
      wc = 0.;
      hard = hTotal;
    }
    // the Mott ratio is 1 at the small angles of the soft part; the hard collisions are drawn
    // from the screened Rutherford tail and kept with probability R / max R, which gives them
    // the Mott shape and sigma1 its Mott value
    const G4double mottFactor = sRutherford > 0. ? s / sRutherford : 1.;
    G4double soft = std::log1p(wc / a2) - wc / (wc + a2);
    if (!t.mottShape.empty()) {
      G4double* shape = &t.mottShape[std::size_t(i) * (kMottS + 1)];
      const G4double total = shape[0];
      shape[0] = 1.;  // R = 1 at theta = 0
      for (G4int j = 1; j <= kMottS; ++j) {
        shape[j] = total > 0. ? shape[j] / total : 1.;
        col.mottMax[i] = std::max(col.mottMax[i], shape[j]);
      }
      // what R adds to the moment below the cut belongs to the soft part
      G4double* excess = &t.mottExcess[std::size_t(i) * (kMottS + 1)];
      if (nEl > 1) G4EmMott::ExcessMoments(shape + 1, 0.5 * a2, excess);
      soft += G4EmMott::ExcessMoment(excess, 0.5 * wc);
      // the split at s_j that draws the fewest candidates: in y = 1/(w + 2a), uniform in the
      // screened Rutherford tail, the bound times the length of y on each side
      const G4double y0 = 1. / (wc + a2), yEnd = 1. / (wMax + a2);
      // without a better split every candidate is under the one bound, the largest R
      col.mottLow[i] = col.mottMax[i];
      G4double low = 1., best = col.mottMax[i] * (y0 - yEnd);
      for (G4int j = 1; j < kMottS; ++j) {
        low = std::max(low, shape[j]);
        const G4double wj = 2. * (j * j) / (kMottS * kMottS);
        const G4double yj = std::clamp(1. / (wj + a2), yEnd, y0);
        const G4double count = low * (y0 - yj) + col.mottMax[i] * (yj - yEnd);
        if (count < best) {
          best = count;
          col.mottSplitW[i] = wj;
          col.mottLow[i] = low;
        }
      }
    }
    col.a2[i] = a2;
    col.invWmax[i] = 1. / (wMax + a2);
    col.hard[i] = hard;
    col.hardRate[i] = hard / (mottFactor * moment);
    col.softShare[i] = soft / (mottFactor * moment);
    col.moment[i] = mottFactor * moment;
    lambda1[i] = s > 0. ? 1. / s : DBL_MAX;
    const G4double e = fEnergy[i];
    dedx[i] = G4EmChargedLoss::ElectronicDEDX(kind, loss, e, fMass, fCharge, DBL_MAX) +
              G4EmChargedLoss::RadiativeDEDX(kind, loss, e, DBL_MAX);
    dedx[i] = std::max(dedx[i], 1e-30);
  }
  for (G4int i = exact; i < n; ++i) {
    for (std::vector<G4double>* v :
         {&col.a2, &col.invWmax, &col.hard, &col.hardRate, &col.softShare, &col.moment,
          &col.mottMax, &col.mottSplitW, &col.mottLow, &lambda1, &dedx}) {
      (*v)[i] = (*v)[i - 1];
    }
    for (std::vector<G4double>* v : {&t.mottShape, &t.mottExcess}) {
      if (v->empty()) continue;
      std::copy_n(v->begin() + std::ptrdiff_t(i - 1) * (kMottS + 1), kMottS + 1,
                  v->begin() + std::ptrdiff_t(i) * (kMottS + 1));
    }
  }
  // below the grid the loss goes as sqrt(E): range there is 2 E / S(E)
  t.range[0] = 2. * fEnergy[0] / dedx[0];
  kappa[0] = t.range[0] / lambda1[0];
  for (G4int i = 1; i < n; ++i) {
    // integrate in ln E: dE / S = E dlnE / S
    const G4double dl = 1. / fInvDLog;
    const G4double f0 = fEnergy[i - 1] / dedx[i - 1], f1 = fEnergy[i] / dedx[i];
    t.range[i] = t.range[i - 1] + 0.5 * dl * (f0 + f1);
    kappa[i] = kappa[i - 1] + 0.5 * dl * (f0 / lambda1[i - 1] + f1 / lambda1[i]);
  }
  // mean depth reached on the way to rest, Z(E) = integral over the range of exp(-K) (K from E
  // down): below the grid with lambda1 held, then node by node, Z_i = e^-dK Z_{i-1} + the depth
  // of the segment from E_i to E_{i-1}
  std::vector<G4double> depth(n);
  depth[0] = MeanDepthCubic(t.range[0], kappa[0], kappa[0], kappa[0]);
  for (G4int i = 1; i < n; ++i) {
    const G4double dr = t.range[i] - t.range[i - 1], dk = kappa[i] - kappa[i - 1];
    depth[i] = std::exp(-dk) * depth[i - 1] +
               MeanDepthCubic(dr, dr / lambda1[i], dr / lambda1[i - 1], dk);
  }
  for (G4int i = 0; i < n; ++i) {
    col.lnDepth[i] = std::log(depth[i]);
    t.lnRange[i] = std::log(t.range[i]);
    col.lnKappa[i] = std::log(kappa[i]);
    col.lnLambda1[i] = std::log(lambda1[i]);
  }
  for (G4int i = 0; i + 1 < n; ++i) {
    col.dLnRange[i] = t.lnRange[i + 1] - t.lnRange[i];
    t.invDLnRange[i] = 1. / col.dLnRange[i];
    col.dLnKappa[i] = col.lnKappa[i + 1] - col.lnKappa[i];
    col.dLnLambda1[i] = col.lnLambda1[i + 1] - col.lnLambda1[i];
    col.dLnDepth[i] = col.lnDepth[i + 1] - col.lnDepth[i];
  }
  t.step.resize(n);
  t.angle.resize(n);
  for (G4int i = 0; i < n; ++i) {
    t.step[i] = {t.range[i], col.dLnRange[i], kappa[i],  col.dLnKappa[i],
                 lambda1[i], col.dLnLambda1[i], depth[i], col.dLnDepth[i]};
    // the change to the next node (none at the last): v + f dv is v_i + f (v_i+1 - v_i)
    auto d = [&](const std::vector<G4double>& v) { return i + 1 < n ? v[i + 1] - v[i] : 0.; };
    AngleNode& a = t.angle[i];
    a.a2 = col.a2[i];
    a.dA2 = d(col.a2);
    a.invWmax = col.invWmax[i];
    a.dInvWmax = d(col.invWmax);
    a.hard = col.hard[i];
    a.dHard = d(col.hard);
    a.hardRate = col.hardRate[i];
    a.dHardRate = d(col.hardRate);
    a.softShare = col.softShare[i];
    a.dSoftShare = d(col.softShare);
    a.moment = col.moment[i];
    a.dMoment = d(col.moment);
    a.mottMax = col.mottMax[i];
    a.mottSplitW = col.mottSplitW[i];
    a.mottLow = col.mottLow[i];
  }
}

const G4VMscProcess::Table* G4VMscProcess::Find(const G4Material* m) const {
  if (m == nullptr || m->GetIndex() >= fTables->size()) return nullptr;
  const Table& t = (*fTables)[m->GetIndex()];
  return t.material == m ? &t : nullptr;
}

G4VMscProcess::Loc G4VMscProcess::Locate(G4double energy) const {
  // the place the loss processes found at this energy in this step: their grid and the same
  // arithmetic on it (the log of the energy less that of the low end, times the nodes per unit
  // of log), an energy inside the grid only
  static_assert(kTableLowEnergy == G4VEmChargedLossProcess::kTableLowEnergy &&
                    kTableHighEnergy == G4VEmChargedLossProcess::kTableHighEnergy &&
                    kBinsPerDecade == G4VEmChargedLossProcess::kBinsPerDecade,
                "msc and the loss processes share one energy grid");
  Loc l;
  if (G4VEmChargedLossProcess::LastGridPlace(energy, l.i, l.f)) return l;
  // the log shared with the other tables asked at this energy in the step
  // the comparison that sends low energies to the first point also lets no NaN or infinity by
  if (!(energy < kEmax)) G4RequireFinite(energy, "G4VMscProcess", "kinetic energy [MeV]");
  const G4double logE = energy > kEmin ? G4LogKineticEnergy(energy) : fLogEmin;
  const G4double x = (logE - fLogEmin) * fInvDLog;
  // (x lies below 2^31 here: the conversions by int)
  const G4int i = std::min(static_cast<G4int>(std::max(0., x)), fLastNode);
  l.i = static_cast<std::size_t>(i);
  l.f = std::min(1., x - static_cast<G4double>(i));
  return l;
}

[[gnu::always_inline]] inline G4double G4VMscProcess::KInLine(const Table& t, Loc l, G4double r,
                                                               G4double kE, G4double trueLength,
                                                               Loc* endLoc) const {
  if (endLoc != nullptr) endLoc->i = kNoLoc;
  if (trueLength >= r) return kE;
  const G4double rest = r - trueLength;
  // below the grid (range ~ sqrt(E) there) the local lambda1 will do, and for tiny steps (the
  // difference of the integral would lose precision)
  if (rest <= t.range[0] || (l.i == 0 && l.f <= 0.) || !(trueLength > 1e-4 * r)) {
    return trueLength / Lambda1(t, l);
  }
  // the end energy's place on the grid, by the same log-log interpolation that gave r, so that
  // a step of no length has K = 0 (steps are short against the range: walk down from the node,
  // whose range is at most r)
  std::size_t j = l.i;
  while (j > 0 && t.range[j] > rest) --j;
  const std::size_t last = t.range.size() - 2;
  while (j < last && t.range[j + 1] <= rest) ++j;
  const Loc end{j, std::clamp((G4FastLog(rest) - t.lnRange[j]) * t.invDLnRange[j], 0., 1.)};
  const G4double k = kE - Kappa(t, end);
  if (k > 0.) {
    if (endLoc != nullptr) *endLoc = end;
    return k;
  }
  return trueLength / Lambda1(t, l);
}

G4double G4VMscProcess::K(const Table& t, Loc l, G4double r, G4double kE,
                          G4double trueLength, Loc* endLoc) const {
  return KInLine(t, l, r, kE, trueLength, endLoc);
}

// flattened: K, the lookups and the quadrature in line, every exp and log among them (the
// compiler left some out of line, a call each at every step)
[[gnu::flatten]] G4double G4VMscProcess::Depth(const Table& t, Loc l, G4double r, G4double kE,
                                               G4double lambda1, G4double trueLength,
                                               G4double& k) const {
  Loc end;
  k = KInLine(t, l, r, kE, trueLength, &end);
  if (trueLength >= r) return DepthToRest(t, l);  // to rest
  const G4double x = trueLength / lambda1;
  if (end.i == kNoLoc) return MeanDepthCubic(trueLength, x, x, k);  // lambda1 held
  if (k < kCubicDepthMaxK) {
    return MeanDepthCubic(trueLength, x, trueLength / Lambda1(t, end), k);
  }
  // a long step: the depth to rest from here less the part beyond the end point, which starts
  // there with <cos theta> = e^-K
  const G4double z0 = DepthToRest(t, l);
  return std::clamp(z0 - G4FastExp(-k) * DepthToRest(t, end), 0., trueLength);
}

// flattened: the hinge's direction with its Poisson number, soft angle and uniforms in line (most
// e-/e+ steps are hinges, and those calls were a tenth of their cost)
[[gnu::flatten]] void G4VMscProcess::Hinge(const Table& tab, Loc l, G4double k, G4double t,
                                           G4double depth, const G4ThreeVector& dir0,
                                           CLHEP::HepRandomEngine& rng, G4ThreeVector& shift,
                                           G4ThreeVector& dir1) const {
  if (G4StreamEngine* stream = G4Random::AsStream(rng)) {
    HingeWith(tab, l, k, t, depth, dir0, *stream, shift, dir1);
  } else {
    HingeWith(tab, l, k, t, depth, dir0, rng, shift, dir1);
  }
}

template <class Engine>
void G4VMscProcess::HingeWith(const Table& tab, Loc l, G4double k, G4double t, G4double depth,
                              const G4ThreeVector& dir0, Engine& rng, G4ThreeVector& shift,
                              G4ThreeVector& dir1) const {
  // straight for a part tau t, then turned to the sampled direction, so that the depth reached
  // goes with the angle (an electron that hardly scattered went the full length); tau is spread
  // evenly about its mean, chosen so that <z> = tau + (1 - tau) e^-K is the Lewis depth (with
  // the energy loss the deflection gathers toward the end: the mean may pass one half)
  dir1 = SampleDirectionWith(tab, l, k, dir0, rng);
  const G4double f = depth / t;
  // (f - e^-K) / (1 - e^-K) from the one 1 - e^-K, taken only where the series does not serve
  // (every hadron step is below it)
  G4double tauMean;
  if (k < 1e-4) {
    tauMean = 0.5 + (f - 1. + 0.5 * k) / k;
  } else {
    const G4double x = OneMinusExpOfMinusShort(k);
    tauMean = (f - 1. + x) / x;
  }
  tauMean = std::clamp(tauMean, 0., 1.);
  const G4double tau =
      tauMean <= 0.5 ? 2. * tauMean * rng.flat() : 1. - 2. * (1. - tauMean) * rng.flat();
  shift = t * (tau * dir0 + (1. - tau) * dir1);
}

G4double G4VMscProcess::GetTransportMeanFreePath(const G4Material* material,
                                                 G4double energy) {
  // a material outside the geometry gets its table here, never while tracking
  FindOrBuildTable(material);
  const Table* t = Find(material);
  return t ? Lambda1(*t, Locate(energy)) : DBL_MAX;
}

G4double G4VMscProcess::GetTransportLengths(const G4Material* material, G4double energy,
                                            G4double trueLength) {
  FindOrBuildTable(material);
  const Table* t = Find(material);
  if (t == nullptr) return 0.;
  const Loc l = Locate(energy);
  return K(*t, l, Range(*t, l), Kappa(*t, l),
           trueLength);
}

G4double G4VMscProcess::GetMeanDepth(const G4Material* material, G4double energy,
                                     G4double trueLength) {
  FindOrBuildTable(material);
  const Table* t = Find(material);
  if (t == nullptr) return trueLength;
  const Loc l = Locate(energy);
  G4double k = 0.;
  return Depth(*t, l, Range(*t, l), Kappa(*t, l),
               Lambda1(*t, l), trueLength, k);
}

void G4VMscProcess::SampleHinge(const G4Material* material, G4double energy, G4double trueLength,
                                const G4ThreeVector& dir0, CLHEP::HepRandomEngine& rng,
                                G4ThreeVector& shift, G4ThreeVector& dir1) {
  FindOrBuildTable(material);
  const Table* t = Find(material);
  shift = trueLength * dir0;
  dir1 = dir0;
  if (t == nullptr) return;
  const Loc l = Locate(energy);
  G4double k = 0.;
  const G4double depth =
      Depth(*t, l, Range(*t, l), Kappa(*t, l),
            Lambda1(*t, l), trueLength, k);
  Hinge(*t, l, k, trueLength, depth, dir0, rng, shift, dir1);
}

namespace {
// the navigator's safety at p (out of line: the flattened step below asks it on few steps)
[[gnu::noinline]] G4double MeasureSafety(const G4ThreeVector& p) {
  return std::max(0., G4TransportationManager::GetTransportationManager()
                          ->GetNavigatorForTracking()
                          ->ComputeSafety(p));
}
}  // namespace

// flattened: the lookups, the depth and the hinge in line (every charged step asks them once)
[[gnu::flatten]] G4double G4VMscProcess::AlongStepGetPhysicalInteractionLength(
    const G4Track& track, G4double, G4double currentMinimumStep, G4double& currentSafety,
    G4GPILSelection* selection) {
  *selection = NotCandidateForSelection;
  fTable = Find(track.GetMaterial());
  fHinge = false;
  fTrueLength = currentMinimumStep;
  const G4double e = track.GetKineticEnergy();
  if (fTable == nullptr || e <= 0.) {
    fGeomLength = fTrueLength;
    return fGeomLength;
  }
  const Table& tab = *fTable;
  fLoc = Locate(e);
  fRange = Range(tab, fLoc);
  fKappa = Kappa(tab, fLoc);
  fLambda1 = Lambda1(tab, fLoc);
  fTrueLength = std::min(fTrueLength, fRange);

  // The safety handed in is a lower bound (the last one found, less the displacement since).
  // Measure it here only when it could matter; a track that just entered a volume has none.
  G4double safety = currentSafety;
  const G4StepPoint* pre = track.GetStep() ? track.GetStep()->GetPreStepPoint() : nullptr;
  if (pre != nullptr && pre->GetStepStatus() == fGeomBoundary) {
    safety = 0.;
  } else if (safety < fTrueLength) {
    safety = MeasureSafety(track.GetPosition());
  }
  currentSafety = safety;

  if (fBoundaryLimit && fRange > safety) {
    // Near a boundary a step either stays inside the safety (then it is a hinge, its depth tied
    // to its angle) or is short: a small fraction of lambda1, so that the mean depth and the
    // small deflection of that step are right, and of the range, so that it ends. Right after
    // entering, this sets the first step; the next ones grow with the safety.
    const G4double lambda1 = fLambda1;
    const G4double tShort = std::max(std::min(kFacLambda * lambda1, kFacRange * fRange), 1. * nm);
    // hinges there stay below half a transport length: the depth of a long hinge is less tied
    // to the angle, and the first few lambda1 below the surface set the transmission. Farther
    // than half its range from any boundary, an electron whose range is many lambda1 (a slow
    // one in a heavy element) gets back to it only by diffusing: a tenth of the range will do
    // there, where half a lambda1 would cost it dozens of steps.
    G4double hingeMax = kMaxKNearBoundary * lambda1;
    if (safety > kDeepRangeShare * fRange) {
      hingeMax = std::max(hingeMax, kHingeRangeShare * fRange);
    }
    const G4double tlimit = std::max(tShort, std::min(safety, hingeMax));
    if (tlimit < fTrueLength) {
      fTrueLength = tlimit;
      *selection = CandidateForSelection;
    }
  }
  const G4double depth = Depth(tab, fLoc, fRange, fKappa, fLambda1, fTrueLength, fK);
  if (fTrueLength <= safety && fK > 1e-10) {
    // the whole step stays inside the volume: a random hinge
    Hinge(*fTable, fLoc, fK, fTrueLength, depth, track.GetMomentumDirection(),
          *G4Random::getTheEngine(), fHingeShift, fHingeDir);
    fGeomLength = fHingeShift.mag();
    fHinge = true;
    return fGeomLength;
  }
  fGeomLength = depth;
  return fGeomLength;
}

G4VParticleChange* G4VMscProcess::AlongStepDoIt(const G4Track& track, const G4Step& step) {
  aParticleChange.Initialize(track);
  AlongMove move;
  MoveAlongStep(track, step, move);
  if (move.trueLength >= 0.) aParticleChange.ProposeTrueStepLength(move.trueLength);
  if (move.hasDirection) aParticleChange.ProposeMomentumDirection(move.direction);
  if (move.hasPosition) aParticleChange.ProposePosition(move.position);
  return &aParticleChange;
}

void G4VMscProcess::ApplyAlongStep(const G4Track& track, G4Step& step) {
  // as G4ParticleChange::UpdateStepForAlongStep applies AlongStepDoIt's change
  G4StepPoint* post = step.GetPostStepPoint();
  if (fTable != nullptr && fHinge && step.GetStepLength() >= fGeomLength * (1. - 1e-9)) {
    // a whole hinge (most steps): its end as the proposal made it
    post->SetMomentumDirection(fHingeDir.unit());
    post->SetPosition(step.GetPreStepPoint()->GetPosition() + fHingeShift);
    step.SetStepLength(fTrueLength);
  } else {
    AlongMove move;
    MoveAlongStep(track, step, move);
    if (move.hasDirection) post->SetMomentumDirection(move.direction.unit());
    if (move.hasPosition) post->SetPosition(move.position);
    if (move.trueLength >= 0.) step.SetStepLength(move.trueLength);
  }
  step.AddTotalEnergyDeposit(0.);
  step.AddNonIonizingEnergyDeposit(0.);
  post->SetWeight(track.GetWeight());
}

void G4VMscProcess::MoveAlongStep(const G4Track&, const G4Step& step, AlongMove& move) const {
  if (fTable == nullptr) return;
  const G4double z = step.GetStepLength();
  if (fHinge && z >= fGeomLength * (1. - 1e-9)) {
    move.trueLength = fTrueLength;
    move.hasDirection = true;
    move.direction = fHingeDir;
    move.hasPosition = true;
    move.position = step.GetPreStepPoint()->GetPosition() + fHingeShift;
    return;
  }
  const Table& tab = *fTable;
  G4double t = fTrueLength;
  G4double k = fK;
  const G4bool early = z < fGeomLength * (1. - 1e-9);
  if (early) {
    // stopped early (a boundary): invert z(t), monotonic in t, between t = z and the proposal,
    // by Newton on dz/dt = <cos theta> = e^-K(t) (Lewis) kept inside the bracket; where the
    // update would leave it, the midpoint (geometric while it spans decades: vacuum). The
    // bracket is closed: with no scattering (vacuum) the root is t = z, its lower end.
    G4double lo = z, hi = fTrueLength;
    G4double tt = std::clamp(z * fTrueLength / fGeomLength, lo, hi);
    for (int i = 0; i < 60; ++i) {
      G4double kk = 0.;
      const G4double f = Depth(tab, fLoc, fRange, fKappa, fLambda1, tt, kk) - z;
      if (f == 0.) break;
      if (f < 0.) lo = tt; else hi = tt;
      G4double next = tt - f * G4FastExp(std::min(kk, 50.));
      if (!(next >= lo && next <= hi)) {
        next = (hi > 4. * lo && lo > 0.) ? std::sqrt(lo * hi) : 0.5 * (lo + hi);
      }
      const G4bool done = std::abs(next - tt) <= 1e-10 * tt || hi - lo <= 1e-9 * hi;
      tt = next;
      if (done) break;
    }
    t = tt;
    k = K(tab, fLoc, fRange, fKappa, t);
  } else if (z > fGeomLength * (1. + 1e-9)) {
    t = z;  // should not happen; never shorten below the geometric length
    k = K(tab, fLoc, fRange, fKappa, t);
  }
  move.trueLength = t;

  if (k < 1e-10) return;
  auto& rng = *G4Random::getTheEngine();
  const G4ThreeVector& dir0 = step.GetPreStepPoint()->GetMomentumDirection();
  const G4ThreeVector dir1 = SampleDirection(tab, fLoc, k, dir0, rng);
  move.hasDirection = true;
  move.direction = dir1;

  // lateral displacement, perpendicular to the initial direction, inside the safety of the
  // end point (a step that ended on a boundary has none)
  if (early) return;
  const G4double zz = std::min(z, t);
  G4double r = kLateralFraction * std::sqrt(std::max(0., t * t - zz * zz));
  if (r > 0.) {
    const G4ThreeVector& end = step.GetPostStepPoint()->GetPosition();
    const G4double room = G4TransportationManager::GetTransportationManager()
                              ->GetNavigatorForTracking()
                              ->ComputeSafety(end);
    if (room > 0.) {
      r = std::min(r, 0.99 * room);
      // sideways along the deflection, perpendicular to the initial direction
      G4ThreeVector perp = dir1 - dir1.dot(dir0) * dir0;
      const G4double norm = perp.mag();
      if (norm > 1e-12) {
        perp /= norm;
      } else {
        perp = Deflect(dir0, 0., rng.flat());
      }
      move.hasPosition = true;
      move.position = end + r * perp;
    }
  }
}

G4ThreeVector G4VMscProcess::SampleDirection(const Table& t, Loc l, G4double k,
                                             const G4ThreeVector& dir0,
                                             CLHEP::HepRandomEngine& rng) const {
  if (G4StreamEngine* stream = G4Random::AsStream(rng)) return SampleDirectionWith(t, l, k, dir0, *stream);
  return SampleDirectionWith(t, l, k, dir0, rng);
}

template <class Engine>
G4ThreeVector G4VMscProcess::SampleDirectionWith(const Table& t, Loc l, G4double k,
                                                 const G4ThreeVector& dir0, Engine& rng) const {
  // beyond a few transport lengths the direction has forgotten where it came from
  if (k > 5.) {
    const G4double u = rng.flat();  // the azimuth first, as the sequence always had it
    return Deflect(dir0, 2. * rng.flat() - 1., u);
  }
  const AngleNode& node = t.angle[l.i];
  if (t.mottShape.empty()) {
    // a hadron's step below the long steps' limit on candidates (R = 1: every one): the cut's
    // parameters only once a hard collision is drawn
    const G4double nHard = k * Lin(node.hardRate, node.dHardRate, l.f);
    if (!(nHard > kMaxHard)) {
      return HadronDirection(k * Lin(node.softShare, node.dSoftShare, l.f), nHard, dir0, rng,
                             [&](G4double& inv0, G4double& hard, G4double& a2) {
                               a2 = Lin(node.a2, node.dA2, l.f);
                               const G4double inv1 = Lin(node.invWmax, node.dInvWmax, l.f);
                               inv0 = std::min(inv1 + Lin(node.hard, node.dHard, l.f), 1. / a2);
                               hard = inv0 - inv1;
                             });
    }
  }
  const G4double a2 = Lin(node.a2, node.dA2, l.f);
  const G4double inv1 = Lin(node.invWmax, node.dInvWmax, l.f);
  // the bound on the Mott ratio of the candidates: the largest R of the node whose R is drawn
  // (interpolated toward the next node it could fall below that R, and the largest angles would
  // be kept too rarely)
  const G4double rMax = node.mottMax;
  G4double nHard = k * Lin(node.hardRate, node.dHardRate, l.f);
  G4double kSoft = k * Lin(node.softShare, node.dSoftShare, l.f);
  // keep w between 0 and wMax whatever the interpolation does: 1/(wc + 2a) <= 1/(2a)
  G4double inv0 = std::min(inv1 + Lin(node.hard, node.dHard, l.f), 1. / a2);
  if (nHard * rMax > kMaxHard) {
    // a long step: raise the cut so that about kMaxHard candidates are drawn
    const G4double moment = Lin(node.moment, node.dMoment, l.f);
    inv0 = std::min(inv1 + kMaxHard * moment / (k * rMax), 1. / a2);
    const G4double wc = 1. / inv0 - a2;
    G4double soft = std::log1p(wc / a2) - wc / (wc + a2);
    if (!t.mottExcess.empty()) {
      soft += G4EmMott::ExcessMoment(&t.mottExcess[l.i * (G4EmMott::kPoints + 1)], 0.5 * wc);
    }
    kSoft = k * soft / moment;
    nHard = k * (inv0 - inv1) / moment;
  }
  const G4double hard = inv0 - inv1;
  const G4double* shape =
      t.mottShape.empty() ? nullptr : &t.mottShape[l.i * (G4EmMott::kPoints + 1)];
  if (shape == nullptr) {
    return HadronDirection(kSoft, nHard * rMax, dir0, rng,
                           [&](G4double& cut0, G4double& cutLength, G4double& screening2) {
                             cut0 = inv0;
                             cutLength = hard;
                             screening2 = a2;
                           });
  }
  // Candidates are uniform in y = 1/(w + 2a) between inv1 and inv0 (the screened Rutherford
  // tail), as many per unit of y as the bound on R there: e-/e+ take mLow below the node's
  // split angle, rMax above (so that R / bound, the chance to keep one, is as for rMax alone
  // wherever R exceeds mLow).
  const G4double mLow = std::min(node.mottLow, rMax);
  const G4double ySplit = std::clamp(1. / (node.mottSplitW + a2), inv1, inv0);
  const G4double lenLow = inv0 - ySplit;
  const G4double weightLow = mLow * lenLow;
  const G4double weight = weightLow + rMax * (ySplit - inv1);
  const G4double mean = hard > 0. ? nHard / hard * weight : nHard * rMax;
  // The step is symmetric about dir0: only the polar angle to dir0 needs the collisions one by
  // one, its w = 1 - cos as a chain (the spherical law of cosines, each collision's azimuth
  // uniform about the direction it meets), and the direction is turned once, at the end, by an
  // azimuth about dir0 uniform and independent of that angle: the part of the number of
  // candidates' uniform that is left over (the soft part starts on dir0 and needs none).
  G4double azimuth = 0.;
  const G4int n = SamplePoisson(mean, rng.flat(), azimuth);
  G4double wSum = kSoft > 1e-12 ? SampleSoftW(G4OneMinusExpOfMinus(kSoft), rng) : 0.;
  // hard collisions one by one
  for (G4int i = 0; i < n; ++i) {
    const G4double u = rng.flat() * weight;
    const G4bool below = u < weightLow;
    const G4double bound = below ? mLow : rMax;
    const G4double y = below ? inv0 - u / mLow : ySplit - (u - weightLow) / rMax;
    const G4double w = std::max(0., 1. / y - a2);
    // R at s = sin(theta/2) = sqrt(w / 2), linear between the points, at the node below
    const G4double x = std::sqrt(0.5 * std::min(w, 2.)) * G4EmMott::kPoints;
    const G4int j = std::min(static_cast<G4int>(x), G4EmMott::kPoints - 1);
    const G4double r = shape[j] + (x - j) * (shape[j + 1] - shape[j]);
    // kept when v <= R, v uniform up to the bound; then v / min(R, bound) is uniform on [0, 1]
    // and serves as the azimuth
    const G4double v = rng.flat() * bound;
    if (!(v <= r)) continue;
    const G4double cap = std::min(r, bound);
    wSum = ComposeW(wSum, std::min(w, 2.), cap > 0. ? std::min(v / cap, 1.) : 0.);
  }
  return DeflectW(dir0, wSum, azimuth);
}

G4double G4VMscProcess::PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                             G4ForceCondition* condition) {
  *condition = NotForced;
  return DBL_MAX;
}

G4VParticleChange* G4VMscProcess::PostStepDoIt(const G4Track& track, const G4Step&) {
  aParticleChange.Initialize(track);
  return &aParticleChange;
}

G4double G4VMscProcess::GetMeanFreePath(const G4Track&, G4double, G4ForceCondition*) {
  return DBL_MAX;
}

G4double G4VMscProcess::GetContinuousStepLimit(const G4Track&, G4double, G4double,
                                               G4double&) {
  return DBL_MAX;
}
