/*
 * Draws the final states of photon and positron interactions: energies and directions for Compton
 * scattering, the photoelectron's angle, pair production, annihilation and Rayleigh scattering.
 * Most samplers draw from a simple law that inverts in closed form and correct it by rejection,
 * then derive the second particle from energy or momentum balance rather than drawing it. The
 * Rayleigh sampler is the one with stored state: its constructor integrates the squared form
 * factor once per element, and sampling only reads that table. Random numbers come from the
 * caller's engine, so adding or reordering draws changes the sequence every later sample sees.
 */
#include "G4GammaSamplers.hh"

#include <xraylib.h>

#include <algorithm>
#include <cmath>

#include "G4Azimuth.hh"
#include "G4FastExp.hh"
#include "G4FastLog.hh"
#include "G4GammaCrossSections.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"
#include "Randomize.hh"

namespace G4GammaSamplers {

G4ThreeVector RotateToAxis(const G4ThreeVector& dir, G4double cosTheta, G4double phi) {
  return RotateToAxisCosSin(dir, cosTheta, std::cos(phi), std::sin(phi));
}

namespace {
G4ThreeVector IsotropicDirection(CLHEP::HepRandomEngine& rng) {
  // Equal solid angles hold equal ranges of cos(theta), hence a uniform cosine rather than a
  // uniform angle.
  const G4double c = 2. * rng.flat() - 1.;
  return RotateToAxisTurns(G4ThreeVector(0., 0., 1.), c, rng.flat());
}
}  // namespace

namespace {
template <class Engine>
ComptonResult Compton(G4double energy, const G4ThreeVector& dir, Engine& rng) {
  const G4double k = energy / electron_mass_c2;
  // Smallest photon energy fraction, reached in backscatter. At k = 1 it is 1/3, which gives a1 =
  // 1.099 and a2 = 0.444, so the 1/eps branch is taken about 71% of the time.
  const G4double eps0 = 1. / (1. + 2. * k);
  const G4double eps02 = eps0 * eps0;
  const G4double a1 = -G4FastLog(eps0);
  const G4double a2 = 0.5 * (1. - eps02);
  G4double eps = 1., t = 0.;
  for (;;) {
    // f(eps) ~ (1/eps + eps) split into the 1/eps and eps parts, then the rejection factor
    if (a1 > (a1 + a2) * rng.flat()) {
      eps = G4FastExp(-a1 * rng.flat());
    } else {
      // Uniform in eps squared between eps02 and 1, which is the law proportional to eps.
      eps = std::sqrt(eps02 + (1. - eps02) * rng.flat());
    }
    // Compton's relation for t = 1 - cos(theta). With k = 1, eps = 1/3 gives t = 2 (backward) and
    // eps = 1 gives t = 0, so t stays in 0 to 2 and sin2 is not negative beyond rounding.
    t = (1. - eps) / (k * eps);
    const G4double sin2 = t * (2. - t);
    if (1. - eps * sin2 / (1. + eps * eps) >= rng.flat()) break;
  }
  const G4double cosTheta = 1. - t;
  const G4double turns = rng.flat();
  ComptonResult r;
  r.gammaEnergy = eps * energy;
  r.gammaDir = RotateToAxisTurns(dir, cosTheta, turns);
  r.electronEnergy = energy - r.gammaEnergy;
  // The electron takes the momentum the photon loses (c = 1), so dir must be a unit vector. With
  // no momentum transfer there is no direction to normalise and dir is used instead.
  const G4ThreeVector pe = energy * dir - r.gammaEnergy * r.gammaDir;
  r.electronDir = pe.mag2() > 0. ? pe.unit() : dir;
  return r;
}

template <class Engine>
G4double SauterCosTheta(G4double electronKineticEnergy, Engine& rng) {
  const G4double g = 1. + electronKineticEnergy / electron_mass_c2;
  // above a few hundred MeV the distribution is a spike along the photon
  if (g > 500.) return 1.;
  const G4double beta = std::sqrt(1. - 1. / (g * g));
  const G4double A = 1. / beta - 1.;
  const G4double B = 0.5 * beta * g * (g - 1.) * (g - 2.);
  // Bound of w, whose factors are both largest at nu = 0. B is negative for g between 1 and 2;
  // dropping it there only loosens the bound.
  const G4double gmax = 2. * (1. / A + std::max(B, 0.));
  for (;;) {
    // nu = 1 - cos(theta) from nu / (A + nu)^3, then the remaining factor by rejection
    const G4double s = std::sqrt(rng.flat());
    // The integral of nu / (A + nu)^3 grows as (nu / (A + nu))^2, so the square root above inverts
    // it. s from 0 to 1 carries nu from 0 (forward) to 2 (backward).
    const G4double nu = 2. * A * s / (A + 2. - 2. * s);
    const G4double w = (2. - nu) * (1. / (A + nu) + B);
    if (w >= gmax * rng.flat()) return std::clamp(1. - nu, -1., 1.);
  }
}
}  // namespace

ComptonResult SampleCompton(G4double energy, const G4ThreeVector& dir,
                            CLHEP::HepRandomEngine& rng) {
  // Both calls run the same template; the first instantiates it on the concrete engine type, so a
  // change to the algorithm reaches both paths.
  if (G4StreamEngine* stream = G4Random::AsStream(rng)) return Compton(energy, dir, *stream);
  return Compton(energy, dir, rng);
}

G4double SampleSauterCosTheta(G4double electronKineticEnergy, CLHEP::HepRandomEngine& rng) {
  if (G4StreamEngine* stream = G4Random::AsStream(rng)) return SauterCosTheta(electronKineticEnergy, *stream);
  return SauterCosTheta(electronKineticEnergy, rng);
}

PairResult SamplePair(G4int Z, G4double energy, const G4ThreeVector& dir,
                      CLHEP::HepRandomEngine& rng) {
  const G4double eps0 = electron_mass_c2 / energy;
  G4double eps = 0.5;
  if (energy > 2. * electron_mass_c2) {
    // Symmetric about 1/2 and smooth, with its maximum in the middle near threshold and toward
    // the ends at high energy. 1.2 times the largest of nine points bounds it: on a fine grid
    // for Z = 1-100 from threshold to 1 TeV the maximum is at most 1.08 times that value.
    auto shape = [&](G4double e) { return G4GammaCrossSections::PairNuclearSharing(Z, energy, e); };
    G4double bound = 0.;
    for (int i = 0; i <= 8; ++i) bound = std::max(bound, shape(eps0 + (0.5 - eps0) * i / 8.));
    bound *= 1.2;
    // If the shape vanishes at all nine points the loop is skipped and the equal share 0.5 stands;
    // after 1000 rejections the last proposal is kept.
    for (int tries = 0; bound > 0. && tries < 1000; ++tries) {
      eps = eps0 + (0.5 - eps0) * rng.flat();
      if (shape(eps) >= bound * rng.flat()) break;
    }
  }
  // Only the lower half of the symmetric range was sampled; this coin toss decides which lepton
  // gets the larger share.
  if (rng.flat() < 0.5) eps = 1. - eps;
  const G4double eTot = eps * energy;
  const G4double pTot = energy - eTot;
  PairResult r;
  // At eps = eps0 the electron has just its rest energy, and rounding could make the difference
  // slightly negative.
  r.electronEnergy = std::max(0., eTot - electron_mass_c2);
  // keep the sum exact: the photon energy goes wholly to the pair
  r.positronEnergy = energy - 2. * electron_mass_c2 - r.electronEnergy;

  const G4double phi = twopi * rng.flat();
  r.electronDir = RotateToAxis(dir, std::cos(SampleTsaiAngle(eTot, rng)), phi);
  // The polar angles are drawn independently, each from its own lepton's total energy; the half
  // turn puts the two on opposite sides of the photon direction.
  r.positronDir = RotateToAxis(dir, std::cos(SampleTsaiAngle(pTot, rng)), phi + pi);
  return r;
}

G4double SampleTsaiAngle(G4double leptonTotalEnergy, CLHEP::HepRandomEngine& rng) {
  // two gamma(2) laws in u; the first term carries 9 / (9 + d) = 1/4 of the weight
  const G4double a = 0.625, d = 27.;
  const G4double a1 = (9. / (9. + d) > rng.flat()) ? a : 3. * a;
  const G4double u = (G4Random::Exponential(rng) + G4Random::Exponential(rng)) / a1;
  // u is the angle in units of m c^2 / E: u = 2 at 10 MeV gives 0.10 rad. The tail of u is
  // unbounded, so slow leptons need the cap at pi.
  return std::min(pi, u * electron_mass_c2 / leptonTotalEnergy);
}

G4double AnnihilationPerElectron(G4double positronKineticEnergy) {
  // The cross section grows as 1 / s toward rest; the floor on g keeps s and g2 - 1 above zero and
  // the result finite.
  const G4double g = std::max(1. + positronKineticEnergy / electron_mass_c2, 1. + 1e-9);
  const G4double g2 = g * g;
  const G4double s = std::sqrt(g2 - 1.);
  return pi * classic_electr_radius * classic_electr_radius / (g + 1.) *
         ((g2 + 4. * g + 1.) / (g2 - 1.) * std::log(g + s) - (g + 3.) / s);
}

AnnihilationResult SampleAnnihilationInFlight(G4double positronKineticEnergy,
                                              const G4ThreeVector& dir,
                                              CLHEP::HepRandomEngine& rng) {
  // The positron must be moving, because s divides the cosine below; one at rest belongs to
  // SampleAnnihilationAtRest.
  const G4double g = 1. + positronKineticEnergy / electron_mass_c2;
  const G4double gp1 = g + 1.;
  const G4double s = std::sqrt(g * g - 1.);
  // Limits of the first photon's share of the total energy. For g = 2 they are 0.211 and 0.789,
  // where the cosine below comes out as -1 and +1.
  const G4double epsMin = 0.5 * (1. - std::sqrt((g - 1.) / gp1));
  const G4double epsMax = 1. - epsMin;
  const G4double logRatio = std::log(epsMax / epsMin);
  G4double eps = 0.5;
  for (;;) {
    // Uniform in ln(eps), which is the 1/eps law; w corrects it to the full spectrum.
    eps = epsMin * std::exp(logRatio * rng.flat());
    const G4double w = 1. - eps + (2. * g * eps - 1.) / (eps * gp1 * gp1);
    if (w >= rng.flat()) break;
  }
  const G4double total = positronKineticEnergy + 2. * electron_mass_c2;
  const G4double p = electron_mass_c2 * s;
  AnnihilationResult r;
  r.energy1 = eps * total;
  const G4double cosTheta = std::clamp((eps * gp1 - 1.) / (eps * s), -1., 1.);
  r.dir1 = RotateToAxisTurns(dir, cosTheta, rng.flat());
  r.energy2 = total - r.energy1;
  // The electron is taken at rest, so the positron's momentum p is all the two photons share.
  const G4ThreeVector p2 = p * dir - r.energy1 * r.dir1;
  r.dir2 = p2.mag2() > 0. ? p2.unit() : -r.dir1;
  return r;
}

AnnihilationResult SampleAnnihilationAtRest(CLHEP::HepRandomEngine& rng) {
  AnnihilationResult r;
  r.energy1 = electron_mass_c2;
  r.energy2 = electron_mass_c2;
  r.dir1 = IsotropicDirection(rng);
  r.dir2 = -r.dir1;
  return r;
}

namespace {
// h c in keV Angstrom: x = sin(theta/2) / lambda = E sin(theta/2) / (h c)
constexpr G4double kHcKeVAngstrom = 12.3984193;

G4double FormFactor(G4int Z, G4double x) {
  xrl_error* err = nullptr;
  const double f = FF_Rayl(Z, x, &err);
  // A failed look-up counts as a zero form factor, so it adds no strength of its own to the
  // cumulative table.
  if (err != nullptr) {
    xrl_error_free(err);
    return 0.;
  }
  return f;
}
}  // namespace

RayleighAngularTable::RayleighAngularTable(G4int Z) {
  // x from 1e-3 to 1e3 per Angstrom, log spaced; below the first point F = Z
  const int n = 241;
  const G4double lx0 = std::log(1e-3), lx1 = std::log(1e3);
  fX2.resize(n + 1);
  fCum.resize(n + 1);
  fX2[0] = 0.;
  fCum[0] = 0.;
  G4double prevF2 = static_cast<G4double>(Z) * Z;
  for (int i = 1; i <= n; ++i) {
    const G4double x = std::exp(lx0 + (lx1 - lx0) * (i - 1) / (n - 1));
    const G4double f = FormFactor(Z, x);
    const G4double f2 = f * f;
    fX2[i] = x * x;
    // Trapezoid integral of F^2 over x^2. At fixed energy x^2 is linear in cos(theta), so this is
    // the angular distribution before the polarisation factor.
    fCum[i] = fCum[i - 1] + 0.5 * (prevF2 + f2) * (fX2[i] - fX2[i - 1]);
    prevF2 = f2;
  }
}

G4double RayleighAngularTable::SampleCosTheta(G4double energy,
                                              CLHEP::HepRandomEngine& rng) const {
  const G4double xmax = energy / keV / kHcKeVAngstrom;
  const G4double x2max = xmax * xmax;
  auto cumAt = [this](G4double x2) {
    // Past the last point, x = 1000 or about 12.4 MeV, the integral is held constant. Below it,
    // fX2[0] = 0 ensures upper_bound returns an index of at least 1.
    if (x2 >= fX2.back()) return fCum.back();
    const auto it = std::upper_bound(fX2.begin(), fX2.end(), x2);
    const std::size_t i = static_cast<std::size_t>(it - fX2.begin());
    const G4double f = (x2 - fX2[i - 1]) / (fX2[i] - fX2[i - 1]);
    return fCum[i - 1] + f * (fCum[i] - fCum[i - 1]);
  };
  const G4double cmax = cumAt(x2max);
  for (int tries = 0; tries < 1000; ++tries) {
    const G4double target = cmax * rng.flat();
    const auto it = std::upper_bound(fCum.begin(), fCum.end(), target);
    std::size_t i = static_cast<std::size_t>(it - fCum.begin());
    // Keeps i - 1 and i inside the table when the target reaches the last cumulative value.
    i = std::clamp<std::size_t>(i, 1, fCum.size() - 1);
    const G4double dc = fCum[i] - fCum[i - 1];
    const G4double f = dc > 0. ? (target - fCum[i - 1]) / dc : 0.;
    const G4double x2 = std::min(x2max, fX2[i - 1] + f * (fX2[i] - fX2[i - 1]));
    // From x^2 / x2max = sin^2(theta/2). At 12.398 keV xmax is 1, so x2 = 0.5 gives c = 0,
    // accepted half the time, the lowest acceptance there is.
    const G4double c = 1. - 2. * x2 / x2max;
    if (0.5 * (1. + c * c) >= rng.flat()) return c;
  }
  return 1.;
}

}  // namespace G4GammaSamplers
