/*
 * Cools an excited nucleus by a chain of two-body decays. Each turn of BreakUp reads the
 * excitation from the nucleus' invariant mass, picks a particle channel by relative width or else
 * a gamma, and subtracts the product's four-momentum, so the next turn starts from the daughter.
 * LimitsOf keeps the channel data of the last nucleus in a mutable member, so concurrent threads
 * each need their own object. After the loop a light remainder becomes a product and a heavier one
 * the residual.
 */
#include "G4Evaporation.hh"

#include <algorithm>
#include <cmath>

#include "G4FastExp.hh"
#include "G4FastLog.hh"
#include "G4FiniteGuard.hh"
#include "G4HadronicKinematics.hh"
#include "Randomize.hh"

namespace {

struct Channel {
  G4int z;
  G4int a;
  G4double multiplicity;  // 2s + 1
};

// The position in this table is the index j of the arrays in Limits, so a new channel needs
// kChannelCount raised too.
const Channel kChannels[] = {{0, 1, 2.}, {1, 1, 2.}, {1, 2, 3.}, {1, 3, 2.}, {2, 3, 2.}, {2, 4, 1.}};
constexpr G4int kNumChannels = sizeof(kChannels) / sizeof(kChannels[0]);
static_assert(kNumChannels == 6, "G4Evaporation::Limits holds six channels");

constexpr G4double kMinExcitation = 0.001;  // [MeV] below this the rest is deposited
constexpr G4double kLastGamma = 0.05;       // [MeV] a smaller remainder joins the gamma
constexpr G4int kMaxEmissions = 1000;

G4double LevelDensityParameter(G4int A) { return std::max(A, 1) / 8.; }  // [1/MeV]

// Samples x^n exp(-x/T) on [0, xmax] (n = 1 or 2).
G4double SampleTruncatedGamma(G4int n, G4double temperature, G4double xmax,
                              CLHEP::HepRandomEngine& engine) {
  if (xmax <= 0.) return 0.;
  // Drawing from the untruncated distribution is cheap here: for n = 1 the limit lies above 8 T,
  // and less than (1 + 8) exp(-8), about 0.3 %, of the draws are rejected.
  if (xmax > 4. * (n + 1) * temperature) {
    for (;;) {
      // a gamma(n + 1) variate: the sum of n + 1 exponential ones
      G4double sum = 0.;
      for (G4int i = 0; i <= n; ++i) sum += G4Random::Exponential(engine);
      const G4double x = temperature * sum;
      if (x <= xmax) return x;
    }
  }
  // The curve peaks at n T, or at xmax when that comes first: n = 2, T = 0.5, xmax = 0.8 gives
  // 0.8, not 1. A bound taken elsewhere would be too low or waste draws.
  const G4double peak = std::min(n * temperature, xmax);
  const G4double fmax = (n == 1 ? peak : peak * peak) * G4FastExp(-peak / temperature);
  for (G4int tries = 0; tries < 100000; ++tries) {
    const G4double x = xmax * engine.flat();
    if (engine.flat() * fmax <= (n == 1 ? x : x * x) * G4FastExp(-x / temperature)) return x;
  }
  return peak;
}

}  // namespace

// The reference is to fLimits, which the next call for another nucleus overwrites; use it only
// until then.
const G4Evaporation::Limits& G4Evaporation::LimitsOf(G4int Z, G4int A) const {
  Limits& l = fLimits;
  const G4NuclearMassTable& m = fMasses;
  // The mass table is held by reference, so the light masses are compared too: Z and A alone would
  // keep stale separations after a change in them.
  if (Z == l.Z && A == l.A && m.neutron == l.masses.neutron && m.proton == l.masses.proton &&
      m.deuteron == l.masses.deuteron && m.triton == l.masses.triton &&
      m.helion == l.masses.helion && m.alpha == l.masses.alpha) {
    return l;
  }
  l.Z = Z;
  l.A = A;
  l.masses = m;
  l.groundMass = m.Mass(Z, A);
  for (G4int j = 0; j < kNumChannels; ++j) {
    const Channel& c = kChannels[j];
    const G4int zd = Z - c.z, ad = A - c.a;
    // The daughter needs a nucleon and 0 <= zd <= ad: from (2, 4) the alpha channel leaves ad = 0
    // and is closed. A closed channel's other entries may still belong to an earlier nucleus, so
    // test valid[j] before reading them.
    l.valid[j] = !(ad < 1 || zd < 0 || zd > ad);
    if (!l.valid[j]) continue;
    l.separation[j] = m.Mass(zd, ad) + m.Mass(c.z, c.a) - l.groundMass;
    const G4double ad13 = G4NuclearMassTable::CubeRoot(ad);
    const G4double aj13 = G4NuclearMassTable::CubeRoot(c.a);
    l.barrier[j] = G4HadronicKinematics::CoulombBarrier(c.z, zd, ad13 + aj13);
    l.level[j] = LevelDensityParameter(ad);
    const G4double radius = 1.5 * (ad13 + aj13);
    l.geometry[j] = c.multiplicity * c.a * radius * radius;
  }
  return l;
}

void G4Evaporation::BreakUp(G4int Z, G4int A, const CLHEP::HepLorentzVector& p4,
                            CLHEP::HepRandomEngine& engine, G4HadronicFinalState& fs,
                            G4bool gammasOnly) const {
  // a NaN excitation would make every emission loop run to its limit
  G4RequireFinite(p4.e(), "G4Evaporation::BreakUp", "energy of the nucleus [MeV]");
  CLHEP::HepLorentzVector nucleus = p4;
  for (G4int emission = 0; emission < kMaxEmissions && A > 1; ++emission) {
    const Limits& limits = LimitsOf(Z, A);
    const G4double groundMass = limits.groundMass;
    const G4double excitation = nucleus.m() - groundMass;
    G4RequireFinite(excitation, "G4Evaporation::BreakUp", "excitation energy [MeV]");
    const G4bool unboundLight = A <= 4 && !G4NuclearMassTable::IsLightParticle(Z, A);

    // Particle channels: available energy above separation and barrier, and log widths.
    G4double logWidth[kNumChannels];
    G4double available[kNumChannels];
    G4double barrier[kNumChannels];
    G4double bestLog = -1e300;
    G4int bestLoose = -1;  // for unbound light nuclei: the channel with most energy
    G4double bestLooseQ = -1e300;
    for (G4int j = 0; j < kNumChannels; ++j) {
      logWidth[j] = -1e300;
      if (!limits.valid[j]) continue;
      const G4double separation = limits.separation[j];
      barrier[j] = limits.barrier[j];
      available[j] = excitation - separation - barrier[j];
      // The barrier is left out on purpose: an unbound light nucleus must break up even if no
      // channel clears its barrier.
      if (excitation - separation > bestLooseQ) {
        bestLooseQ = excitation - separation;
        bestLoose = j;
      }
      // With gammasOnly all log widths stay at -1e300, which sends the turn past both particle
      // branches to the gamma.
      if (available[j] <= 0. || gammasOnly) continue;
      const G4double a = limits.level[j];
      logWidth[j] = G4FastLog(limits.geometry[j] * available[j] / a) +
                    2. * std::sqrt(a * available[j]);
      bestLog = std::max(bestLog, logWidth[j]);
    }

    G4int chosen = -1;
    G4double daughterExcitation = 0.;
    if (bestLog > -1e299) {
      // Dividing by the largest width keeps the sum between 1 and 6 and the exponentials from
      // overflowing. Log widths 3 and 2 give weights 1 and 0.37; a pick of 1.1 passes the first
      // and lands on the second.
      G4double sum = 0.;
      for (G4int j = 0; j < kNumChannels; ++j)
        if (logWidth[j] > -1e299) sum += G4FastExp(logWidth[j] - bestLog);
      G4double pick = engine.flat() * sum;
      for (G4int j = 0; j < kNumChannels; ++j) {
        if (logWidth[j] <= -1e299) continue;
        // Set before the test, so if rounding leaves pick above zero at the end, the last open
        // channel stands.
        chosen = j;
        pick -= G4FastExp(logWidth[j] - bestLog);
        if (pick <= 0.) break;
      }
      const G4double u = available[chosen];
      const G4double a = LevelDensityParameter(A - kChannels[chosen].a);
      const G4double eps = SampleTruncatedGamma(1, std::sqrt(u / a), u, engine);
      // Only u - eps stays in the daughter; barrier plus eps becomes motion. Excitation 20,
      // separation 8 and barrier 4 MeV give u = 8; eps = 3 leaves 5 MeV inside and 7 MeV kinetic.
      daughterExcitation = u - eps;
    } else if (unboundLight && bestLoose >= 0 && !gammasOnly) {
      // No bound state to keep: fall apart, all excitation into motion.
      chosen = bestLoose;
      daughterExcitation = 0.;
    }

    if (chosen >= 0) {
      const Channel& c = kChannels[chosen];
      const G4int zd = Z - c.z, ad = A - c.a;
      const G4double m1 = fMasses.Mass(c.z, c.a);
      // The excitation travels as extra mass of the daughter, which is how the next turn finds it
      // again in nucleus.m().
      const G4double m2 = fMasses.Mass(zd, ad) + std::max(daughterExcitation, 0.);
      G4HadronicProduct product;
      product.Z = c.z;
      product.A = c.a;
      product.momentum = G4HadronicKinematics::TwoBodyDecay(nucleus, m1, m2, engine);
      fs.products.push_back(product);
      nucleus -= product.momentum;
      Z = zd;
      A = ad;
      continue;
    }

    if (excitation <= kMinExcitation) break;
    // Gamma: statistical spectrum at the nuclear temperature.
    const G4double temperature = std::sqrt(excitation / LevelDensityParameter(A));
    G4double eg = SampleTruncatedGamma(2, temperature, excitation, engine);
    // With 2.00 MeV of excitation and eg = 1.97, the 0.03 MeV left is under the limit, so the
    // gamma takes all 2.00 and the nucleus reaches its ground state.
    if (excitation - eg < kLastGamma) eg = excitation;
    G4HadronicProduct gamma;
    // Here eg is the drop in the nucleus' mass; the photon's own energy follows from the decay,
    // with recoil and the nucleus' motion included.
    gamma.momentum = G4HadronicKinematics::TwoBodyDecay(nucleus, 0., groundMass + excitation - eg,
                                                        engine);
    fs.products.push_back(gamma);
    nucleus -= gamma.momentum;
  }

  // Looked up again because Z and A may have changed since the last turn's ground mass.
  const G4double groundMass = fMasses.Mass(Z, A);
  const G4double leftover = std::max(0., nucleus.m() - groundMass);
  if (G4NuclearMassTable::IsLightParticle(Z, A)) {
    // Emitted; any excitation it cannot hold is deposited at the vertex.
    G4HadronicProduct product;
    product.Z = Z;
    product.A = A;
    product.momentum = nucleus;
    product.momentum.setE(nucleus.e() - leftover);
    fs.products.push_back(product);
    fs.localDeposit += leftover;
    fs.residualZ = fs.residualA = 0;
    fs.residual = CLHEP::HepLorentzVector();
    return;
  }
  fs.residualZ = Z;
  fs.residualA = A;
  fs.residual = nucleus;
  // Total energy less rest mass: the recoil's kinetic energy is deposited along with any
  // excitation left, on top of what fs already holds.
  fs.localDeposit += nucleus.e() - groundMass;
}
