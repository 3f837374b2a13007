#include "G4EmBremModel.hh"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "G4EmCoulombCorrection.hh"
#include "G4ExpOfSmall.hh"
#include "G4FastExp.hh"
#include "G4FastLog.hh"
#include "G4PhysicalConstants.hh"
#include "G4Pow.hh"
#include "G4SystemOfUnits.hh"

namespace G4EmBrem {

namespace {

// Gauss-Legendre nodes and weights on [-1, 1], 12 points.
constexpr G4int kNg = 12;
constexpr G4double kX[kNg] = {-0.9815606342467192, -0.9041172563704749, -0.7699026741943047,
                              -0.5873179542866175, -0.3678314989981802, -0.1252334085114689,
                              0.1252334085114689,  0.3678314989981802,  0.5873179542866175,
                              0.7699026741943047,  0.9041172563704749,  0.9815606342467192};
constexpr G4double kW[kNg] = {0.0471753363865118, 0.1069393259953184, 0.1600783285433462,
                              0.2031674267230659, 0.2334925365383548, 0.2491470458134028,
                              0.2491470458134028, 0.2334925365383548, 0.2031674267230659,
                              0.1600783285433462, 0.1069393259953184, 0.0471753363865118};

// Radiation logarithms L_rad, L'_rad of H, He, Li, Be (Tsai 1974, Table B.2).
constexpr G4double kLrad[4] = {5.31, 4.79, 4.74, 4.71};
constexpr G4double kLprad[4] = {6.144, 5.621, 5.805, 5.924};

// The integrals per atom, remembered: the e- and e+ tables (one cross section) and the msc and
// loss tables of every couple ask for the same ones at the same grid energies.
using IntegralKey = std::tuple<G4int, G4int, G4double, G4double, G4double>;
template <class Integral>
G4double Remembered(G4int which, G4int Z, G4double T, G4double k1, G4double k2, Integral&& integral)
{
  static std::map<IntegralKey, G4double> made;
  static std::mutex guard;  // the tables of several processes are built at once
  const IntegralKey key{which, Z, T, k1, k2};
  {
    const std::lock_guard<std::mutex> lock(guard);
    const auto it = made.find(key);
    if (it != made.end()) return it->second;
  }
  const G4double value = integral();
  const std::lock_guard<std::mutex> lock(guard);
  // tables ask a few thousand; calculators asking at arbitrary energies must not grow it forever
  if (made.size() > 100000) made.clear();
  made.emplace(key, value);
  return value;
}

// For Z <= 4 the Thomas-Fermi atom is too small: Tsai's Hartree-Fock radiation logarithms
// (his Table B.2) set the complete-screening limits. Scaling the screening variables by
// exp(dL) and adding 4 dL keeps the unscreened limit, so only the atomic radius changes.
void RadiationLogShifts(G4int Z, G4double z13, G4double& dL, G4double& dLp)
{
  dL = (Z >= 1 && Z <= 4) ? kLrad[Z - 1] - std::log(184.15 / z13) : 0.;
  dLp = (Z >= 1 && Z <= 4) ? kLprad[Z - 1] - std::log(1194. / (z13 * z13)) : 0.;
}

constexpr G4double kLowJoin = 2.;  // [MeV]
constexpr G4double kLnLowJoin = 0.69314718055994530942;  // ln 2
constexpr G4double kInvLnJoins = 0.31066746727980593;    // 1 / ln(50 / 2)

}  // namespace

Kernel MakeKernel(const Kernel& atom, G4double T, G4double logT)
{
  const G4double me = CLHEP::electron_mass_c2;
  Kernel q = atom;
  q.T = T;
  q.e = T + me;
  q.high = T >= kSamplingHighJoin;
  if (!q.high) {
    q.e0 = T / me + 1.;
    q.p0 = std::sqrt(q.e0 * q.e0 - 1.);
    // (e0 + p0) (e0 - p0) = 1
    q.eps0 = 2. * G4FastLog(q.e0 + q.p0);
    q.b0 = q.p0 / q.e0;
    q.elwert0 = G4OneMinusExpOfMinus(q.elwertA / q.b0);
    q.weight = (logT - kLnLowJoin) * kInvLnJoins;
  }
  return q;
}

Kernel MakeKernel(const Kernel& atom, G4double T) { return MakeKernel(atom, T, G4FastLog(T)); }

Kernel MakeAtomKernel(G4int Z)
{
  Kernel q;
  q.Z = Z;
  q.z13 = G4Pow::GetInstance()->Z13(Z);
  RadiationLogShifts(Z, q.z13, q.dL, q.dLp);
  q.expDL = std::exp(q.dL);
  q.expDLp = std::exp(q.dLp);
  q.lnZ = G4Pow::GetInstance()->logZ(Z);
  q.coulomb = G4EmCoulombCorrection(Z);
  q.elwertA = CLHEP::twopi * CLHEP::fine_structure_const * Z;
  return q;
}

Kernel MakeKernel(G4int Z, G4double T) { return MakeKernel(MakeAtomKernel(Z), T); }

namespace {

// Tsai's screened high-energy form; also gives the screening factor of its nuclear term and
// the ratio of its atomic-electron to its nuclear term, for the low-energy form.
G4double TsaiXS(const Kernel& q, G4double k, G4double* screening, G4double* electronRatio)
{
  const G4double me = CLHEP::electron_mass_c2;
  const G4int Z = q.Z;
  const G4double e = q.e;     // total energy before
  const G4double ep = e - k;  // after
  if (k <= 0. || ep <= me) return 0.;
  const G4double y = k / e;
  const G4double z13 = q.z13;
  const G4double dL = q.dL, dLp = q.dLp;
  const G4double g = 100. * me * k / (e * ep * z13) * q.expDL;
  const G4double eps = 100. * me * k / (e * ep * z13 * z13) * q.expDLp;
  const G4double lnZ = q.lnZ;
  // e^-0.9g and e^-1.5g as the cube and fifth power of one exponential
  const G4double a = G4FastExp(-0.3 * g), a3 = a * a * a;
  const G4double sg = 0.55846 * g, se = 3.621 * eps;
  const G4double phi1 = 20.863 + 4. * dL - 2. * G4FastLog1p(sg * sg) -
                        4. * (1. - 0.6 * a3 - 0.4 * a3 * a * a);
  const G4double phi12 = (2. / 3.) / (1. + 6.5 * g + 6. * g * g);
  const G4double psi1 = 28.340 + 4. * dLp - 2. * G4FastLog1p(se * se) -
                        4. * (1. - 0.7 * G4FastExp(-8. * eps) - 0.3 * G4FastExp(-29.2 * eps));
  const G4double psi12 = (2. / 3.) / (1. + 40. * eps + 400. * eps * eps);
  const G4double f = q.coulomb;
  const G4double zz = G4double(Z) * Z;
  const G4double nucl = std::max(zz * (0.25 * phi1 - lnZ / 3. - f), 0.);
  const G4double elec = std::max(Z * (0.25 * psi1 - 2. * lnZ / 3.), 0.);
  if (screening != nullptr) {
    // nuclear term over its unscreened limit ln(2 E E' / k) - 1/2 (energies in m c^2)
    const G4double n0 = std::max(0.25 * phi1 - lnZ / 3., 0.);
    const G4double unscreened = G4FastLog(2. * e * ep / (k * me)) - 0.5;
    *screening = unscreened > 0. ? std::min(n0 / unscreened, 1.) : 1.;
    *electronRatio = n0 > 0. ? std::max(0.25 * psi1 - 2. * lnZ / 3., 0.) / n0 : 0.;
  }
  const G4double main = (4. / 3. - 4. / 3. * y + y * y) * (nucl + elec);
  const G4double rest = (1. - y) * (zz * phi12 + Z * psi12) / 8.;
  return 4. * CLHEP::fine_structure_const * CLHEP::classic_electr_radius *
         CLHEP::classic_electr_radius * std::max(main + rest, 0.);
}

// Bethe-Heitler cross section without screening in the Born approximation for any energy (Koch
// and Motz, Rev. Mod. Phys. 31 (1959) 920, formula 3BN), as k dsigma/dk / (Z^2 alpha r_e^2).
G4double BornUnscreened(const Kernel& q, G4double k)
{
  const G4double me = CLHEP::electron_mass_c2;
  const G4double e0 = q.e0, kk = k / me, e = e0 - kk;
  if (kk <= 0. || e <= 1.) return 0.;
  const G4double p0 = q.p0, p = std::sqrt(e * e - 1.);
  // ln((e + p) / (e - p)) = 2 ln(e + p), as (e + p) (e - p) = 1
  const G4double eps0 = q.eps0, eps = 2. * G4FastLog(e + p);
  const G4double l = 2. * G4FastLog((e0 * e + p0 * p - 1.) / kk);
  const G4double pp = p0 * p, p03 = p0 * p0 * p0, p3 = p * p * p;
  const G4double a = 4. / 3. - 2. * e0 * e * (p * p + p0 * p0) / (pp * pp) + eps0 * e / p03 +
                     eps * e0 / p3 - eps * eps0 / pp;
  const G4double b = 8. * e0 * e / (3. * pp) + kk * kk * (e0 * e0 * e * e + pp * pp) / (p03 * p3) +
                     0.5 * kk / pp *
                         (eps0 * (e0 * e + p0 * p0) / p03 - eps * (e0 * e + p * p) / p3 +
                          2. * kk * e0 * e / (pp * pp));
  return std::max(p / p0 * (a + l * b), 0.);
}

// Elwert's factor: the ratio of the Coulomb (Sommerfeld) normalisations of the electron waves
// before and after the emission; it corrects the Born result for the nuclear attraction at low
// speed (Koch and Motz 1959, section II.B).
G4double ElwertFactor(const Kernel& q, G4double k)
{
  const G4double me = CLHEP::electron_mass_c2;
  const G4double g = (q.T - k) / me + 1.;
  const G4double b = std::sqrt(1. - 1. / (g * g));
  if (b <= 0.) return 1.;
  return q.b0 / b * q.elwert0 / G4OneMinusExpOfMinus(q.elwertA / b);
}

}  // namespace

// Below kLowJoin the nuclear part is the Born, unscreened 3BN cross section with Elwert's factor
// and the screening factor of Tsai's form (the Coulomb correction of Davies, Bethe and Maximon
// assumes ultrarelativistic electrons and has the wrong sign at low energy); above kHighJoin
// Tsai's form with that correction holds. In between the two are interpolated in ln T, as
// Seltzer and Berger (1985) bridged their low- and high-energy results from 2 to 50 MeV.
G4double Evaluate(const Kernel& q, G4double k)
{
  if (q.high) return TsaiXS(q, k, nullptr, nullptr);
  G4double s = 1., ratio = 0.;
  const G4double high = TsaiXS(q, k, &s, &ratio);
  const G4double zz = G4double(q.Z) * q.Z;
  const G4double low = CLHEP::fine_structure_const * CLHEP::classic_electr_radius *
                       CLHEP::classic_electr_radius * BornUnscreened(q, k) * s *
                       (zz * ElwertFactor(q, k) + q.Z * ratio);
  if (q.T <= kLowJoin) return low;
  const G4double w = q.weight;
  return (1. - w) * low + w * high;
}

namespace {

// Integral of k dsigma/dk over k in [k1, k2], linear in k.
G4double ComputeIntegrateLoss(G4int Z, G4double T, G4double k1, G4double k2)
{
  if (k2 <= k1) return 0.;
  const Kernel q = MakeKernel(Z, T);
  G4double sum = 0.;
  const G4int nseg = 4;
  for (G4int s = 0; s < nseg; ++s) {
    const G4double a = k1 + (k2 - k1) * s / nseg, b = k1 + (k2 - k1) * (s + 1) / nseg;
    const G4double h = 0.5 * (b - a), c = 0.5 * (b + a);
    for (G4int i = 0; i < kNg; ++i) sum += kW[i] * h * Evaluate(q, c + h * kX[i]);
  }
  return sum;
}

// Integral of dsigma/dk over k in [k1, k2], in ln k.
G4double ComputeIntegrateXS(G4int Z, G4double T, G4double k1, G4double k2)
{
  if (k2 <= k1) return 0.;
  const Kernel q = MakeKernel(Z, T);
  const G4double l1 = std::log(k1), l2 = std::log(k2);
  const G4int nseg = 4;
  G4double sum = 0.;
  for (G4int s = 0; s < nseg; ++s) {
    const G4double a = l1 + (l2 - l1) * s / nseg, b = l1 + (l2 - l1) * (s + 1) / nseg;
    const G4double h = 0.5 * (b - a), c = 0.5 * (b + a);
    for (G4int i = 0; i < kNg; ++i)
      sum += kW[i] * h * Evaluate(q, std::exp(c + h * kX[i]));
  }
  return sum;
}

G4double IntegrateLoss(G4int Z, G4double T, G4double k1, G4double k2)
{
  return Remembered(0, Z, T, k1, k2, [&] { return ComputeIntegrateLoss(Z, T, k1, k2); });
}

G4double IntegrateXS(G4int Z, G4double T, G4double k1, G4double k2)
{
  return Remembered(1, Z, T, k1, k2, [&] { return ComputeIntegrateXS(Z, T, k1, k2); });
}

}  // namespace

G4double ScaledDifferentialXS(G4int Z, G4double T, G4double k)
{
  return Evaluate(MakeKernel(Z, T), k);
}

G4double RadiativeDEDX(const G4EmLossMaterial& mat, G4double T, G4double cut)
{
  if (T <= 0.) return 0.;
  const G4double kmax = std::min(cut, T);
  G4double loss = 0.;
  for (const auto& el : mat.elements) loss += el.atomDensity * IntegrateLoss(el.Z, T, 0., kmax);
  return loss;
}

G4double CrossSectionPerVolume(const G4EmLossMaterial& mat, G4double T, G4double cut)
{
  if (cut >= T) return 0.;
  G4double xs = 0.;
  for (const auto& el : mat.elements) xs += el.atomDensity * IntegrateXS(el.Z, T, cut, T);
  return xs;
}

G4double HighEnergyBound(G4int Z)
{
  // TsaiXS at g = eps = 0 (phi1, psi1 largest, phi12 = psi12 = 2/3), with the y-polynomials at
  // their largest on 0 < y < 1 (4/3 and 1)
  const G4double z13 = G4Pow::GetInstance()->Z13(Z);
  G4double dL = 0., dLp = 0.;
  RadiationLogShifts(Z, z13, dL, dLp);
  const G4double lnZ = G4Pow::GetInstance()->logZ(Z);
  const G4double zz = G4double(Z) * Z;
  const G4double nucl = std::max(zz * (0.25 * (20.863 + 4. * dL) - lnZ / 3. - G4EmCoulombCorrection(Z)), 0.);
  const G4double elec = std::max(Z * (0.25 * (28.340 + 4. * dLp) - 2. * lnZ / 3.), 0.);
  const G4double most = 4. / 3. * (nucl + elec) + (zz + Z) * (2. / 3.) / 8.;
  return 4. * CLHEP::fine_structure_const * CLHEP::classic_electr_radius *
         CLHEP::classic_electr_radius * most;
}

namespace {

constexpr G4int kPerPiece = 2;  // intervals scanned on each part of v
constexpr G4int kScan = kMajorantPieces * kPerPiece;
constexpr G4int kTipPoints = 12;

// The largest k dsigma/dk on each part of v at one electron energy T > cut, and the smallest on
// the part's three scan points.
void ScanPieces(const Kernel& atom, G4double cut, G4double T, G4double* most, G4double* least)
{
  const Kernel q = MakeKernel(atom, T);
  const G4double lr = std::log(T / cut);
  for (G4int p = 0; p < kMajorantPieces; ++p) {
    most[p] = 0.;
    least[p] = DBL_MAX;
  }
  for (G4int l = 0; l <= kScan; ++l) {
    const G4double k = std::min(cut * std::exp(lr * l / kScan), T * (1. - 1.e-9));
    const G4double f = Evaluate(q, k);
    // a part's ends belong to it
    if (l < kScan) {
      most[l / kPerPiece] = std::max(most[l / kPerPiece], f);
      least[l / kPerPiece] = std::min(least[l / kPerPiece], f);
    }
    if (l > 0) {
      most[(l - 1) / kPerPiece] = std::max(most[(l - 1) / kPerPiece], f);
      least[(l - 1) / kPerPiece] = std::min(least[(l - 1) / kPerPiece], f);
    }
  }
  // towards the tip k -> T, halving the distance
  for (G4int l = 1; l <= kTipPoints && lr > 0.; ++l) {
    const G4double k = T * (1. - std::ldexp(1., -l));
    if (k <= cut) continue;
    const G4int piece =
        std::min(G4int(std::log(k / cut) / lr * kMajorantPieces), kMajorantPieces - 1);
    const G4double f = Evaluate(q, k);
    most[piece] = std::max(most[piece], f);
    least[piece] = std::min(least[piece], f);
  }
}

}  // namespace

Majorant MakeMajorant(G4int Z, G4double cut)
{
  Majorant m;
  m.Z = Z;
  m.atom = MakeAtomKernel(Z);
  m.cut = cut;
  m.logCut = std::log(cut);
  m.high = HighEnergyBound(Z);
  const G4int cells =
      G4int(std::ceil(std::log(kSamplingHighJoin / kMajorantLow) * kMajorantCellsPerLog));
  constexpr std::size_t np = kMajorantPieces;
  m.bound.assign(std::size_t(cells) * np, 0.);
  m.share.assign(std::size_t(cells) * np, 0.);
  m.floor.assign(std::size_t(cells) * np, 0.);
  // a cell's upper energy is the next one's lower: scanned once for both
  G4double lastT = -1.;
  G4double atLast[kMajorantPieces] = {}, leastLast[kMajorantPieces] = {};
  for (G4int i = 0; i < cells; ++i) {
    const G4double lo = kMajorantLow * std::exp(i / kMajorantCellsPerLog);
    const G4double hi = std::min(kMajorantLow * std::exp((i + 1) / kMajorantCellsPerLog),
                                 kSamplingHighJoin);
    if (hi <= cut) continue;
    const G4double t0 = std::max(lo, cut);
    G4double* most = &m.bound[std::size_t(i) * np];
    G4double* floor = &m.floor[std::size_t(i) * np];
    for (std::size_t p = 0; p < np; ++p) floor[p] = DBL_MAX;
    G4double at[kMajorantPieces], atLeast[kMajorantPieces];
    for (G4int j = 0; j <= 2; ++j) {
      const G4double T = j == 0 ? t0 : j == 1 ? t0 * std::sqrt(hi / t0) : hi;
      if (T == lastT) {
        for (std::size_t p = 0; p < np; ++p) {
          at[p] = atLast[p];
          atLeast[p] = leastLast[p];
        }
      } else {
        ScanPieces(m.atom, cut, T, at, atLeast);
      }
      for (std::size_t p = 0; p < np; ++p) {
        most[p] = std::max(most[p], at[p]);
        floor[p] = std::min(floor[p], atLeast[p]);
      }
    }
    lastT = hi;
    for (std::size_t p = 0; p < np; ++p) {
      atLast[p] = at[p];
      leastLast[p] = atLeast[p];
    }
    for (std::size_t p = 0; p < np; ++p) most[p] *= 1.1;
    // 5% below the scan's least on each part but the last, where the spectrum may fall to
    // zero at the tip between the points (above 2 MeV the high-energy form does)
    for (std::size_t p = 0; p < np; ++p) floor[p] = p + 1 < np ? 0.95 * floor[p] : 0.;
    MakeShares(m, std::size_t(i));
  }
  return m;
}

void MakeShares(Majorant& m, std::size_t cell)
{
  const G4double* b = &m.bound[cell * kMajorantPieces];
  G4double* share = &m.share[cell * kMajorantPieces];
  G4double sum = 0.;
  for (G4int p = 0; p < kMajorantPieces; ++p) sum += b[p];
  G4double run = 0.;
  for (G4int p = 0; p < kMajorantPieces; ++p) {
    run += b[p];
    share[p] = sum > 0. ? run / sum : G4double(p + 1) / kMajorantPieces;
  }
  share[kMajorantPieces - 1] = 1.;
}

G4double FloorAt(const Majorant& m, G4double T, G4double k)
{
  if (T >= kSamplingHighJoin || m.cut >= T) return 0.;
  const G4double x = std::log(T / kMajorantLow) * kMajorantCellsPerLog;
  const std::size_t cell = x > 0. ? std::size_t(x) : 0;
  if (cell * kMajorantPieces >= m.floor.size()) return 0.;
  const G4double v = std::log(k / m.cut) / std::log(T / m.cut);
  const G4int piece = std::clamp(G4int(v * kMajorantPieces), 0, kMajorantPieces - 1);
  return m.floor[cell * kMajorantPieces + std::size_t(piece)];
}

G4double MajorantAt(const Majorant& m, G4double T, G4double k)
{
  if (T >= kSamplingHighJoin || m.cut >= T) return m.high;
  const G4double x = std::log(T / kMajorantLow) * kMajorantCellsPerLog;
  const std::size_t cell = x > 0. ? std::size_t(x) : 0;
  if (cell * kMajorantPieces >= m.bound.size()) return m.high;
  const G4double v = std::log(k / m.cut) / std::log(T / m.cut);
  const G4int piece = std::clamp(G4int(v * kMajorantPieces), 0, kMajorantPieces - 1);
  return m.bound[cell * kMajorantPieces + std::size_t(piece)];
}

}  // namespace G4EmBrem
