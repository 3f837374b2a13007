// Tracked electromagnetic physics against reference ranges, through the whole engine loop
// (G4RunManager, stepping, msc + ionisation + bremsstrahlung + delta rays): the proton Bragg
// curve's distal 80% depth against PSTAR's projected range, the electron practical range against
// the Tabata, Andreo and Shinoda (1996) empirical formula, and the energy balance of every event.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "G4Material.hh"
#include "ReferenceRanges.h"
#include "em_charged_support.hh"
#include "em_tracking_support.hh"

namespace {

using em_tracking::Job;
using em_tracking::Result;

G4double Density(const char* material) {  // [g/cm3]
  return G4NistManager::Instance()->FindOrBuildMaterial(material)->GetDensity() / (g / cm3);
}

using orvel_test::PstarProjectedRange;
using orvel_test::TabataExtrapolatedRange;

struct Target {
  const char* material;
  const char* symbol;
  G4double z, a;  // A [g/mol]
  G4double i;     // mean excitation energy, ICRU Report 37 [eV]
};
const Target kTargets[] = {{"G4_Al", "Al", 13., 26.98, 166.},
                           {"G4_Cu", "Cu", 29., 63.55, 322.},
                           {"G4_Pb", "Pb", 82., 207.2, 823.}};

// Proton Bragg curves, 10000 primaries each. Tolerance 1%: the required agreement of the distal
// 80% depth with the PSTAR projected range. The distal 80% point of a Bragg curve sits at the
// mean projected range to within a few tenths of a percent (Bortfeld 1997), and the nuclear
// reactions of the full list lower the peak but leave the distal edge in place.
//
// Known deviations, each held to a secondary bound (printed as misses; remove a row once inside
// 1%). None at present: with the per-shell stopping model Cu and Pb are within 1% (at the last
// revision: Al -0.1%, Cu -0.3 to 0%, Pb +0.3% at 200 MeV to +0.7% at 50 MeV, where the CSDA range
// is 0.44% long: the lead stopping power runs up to 0.6% under PSTAR between 10 and 40 MeV).
struct ProtonKnownDeviation {
  const char* material;
  G4double bound;  // largest |R80 / PSTAR - 1| accepted for now, every energy
};
const std::vector<ProtonKnownDeviation> kProtonKnownDeviations = {};

TEST(EmTrackingRanges, ProtonDistal80MatchesPstarProjectedRange) {
  for (const Target& target : kTargets) {
    for (const G4double e : {50., 100., 200.}) {
      const G4double rho = Density(target.material);
      const G4double rRef = PstarProjectedRange(target.symbol, e) / rho * cm;
      ASSERT_GT(rRef, 0.) << target.symbol << " " << e;
      const G4double w = rRef / 500.;
      const Result r = em_tracking::Run(Job{"proton", e, target.material, 10000, false, w, 650});
      ASSERT_TRUE(r.ok) << target.material << " " << e << " MeV: the job failed";
      const G4double r80 = em_tracking::DistalDepth(r.dose, w, 0.8);
      std::printf("proton %5.0f MeV %s: R80 %.4f mm, PSTAR %.4f mm (%+.2f%%), %.0f steps, %.2f s\n",
                  e, target.material, r80, rRef, 100. * (r80 / rRef - 1.), r.steps, r.seconds);
      G4double bound = 0.01;
      for (const ProtonKnownDeviation& d : kProtonKnownDeviations) {
        if (std::string(d.material) == target.material) bound = d.bound;
      }
      if (bound > 0.01 && std::abs(r80 / rRef - 1.) > 0.01) {
        std::printf("  known deviation: outside the 1%% target, bound %.1f%%\n", 100. * bound);
      }
      EXPECT_NEAR(r80 / rRef, 1., bound) << target.material << " " << e << " MeV";
    }
  }
}

// How far multiple scattering shortens the proton's penetration: mean stopping depth over mean
// path against PSTAR's projected over CSDA range (ICRU Report 49 computed it from the transport
// cross section of Coulomb scattering, as the engine does). 4000 primaries with the EM physics
// alone: a statistical error below 0.05%. Tolerance 0.4%: the spread of transport theories in
// the detour is a few tenths of a percent, and Pb's at 50 MeV, the largest correction here, read
// +0.75% while the nuclear-size limit of the large angles ignored the classical orbits of protons
// in lead.
TEST(EmTrackingRanges, ProtonDetourMatchesPstar) {
  const struct {
    const char* material;
    const char* symbol;
    G4double energy;  // [MeV]
  } cases[] = {{"G4_Al", "Al", 50.}, {"G4_Cu", "Cu", 50.}, {"G4_Pb", "Pb", 20.},
               {"G4_Pb", "Pb", 50.}, {"G4_Pb", "Pb", 200.}};
  for (const auto& c : cases) {
    const G4double reference = orvel_test::PstarDetour(c.symbol, c.energy);
    ASSERT_GT(reference, 0.) << c.symbol << " " << c.energy;
    const G4double detour = em_tracking::DetourFactor("proton", c.energy, c.material, 4000);
    ASSERT_GT(detour, 0.) << c.material << " " << c.energy << " MeV: the job failed";
    std::printf("proton %5.0f MeV %s: detour %.4f, PSTAR %.4f (%+.2f%%)\n", c.energy, c.material,
                detour, reference, 100. * (detour / reference - 1.));
    EXPECT_NEAR(detour / reference, 1., 0.004) << c.material << " " << c.energy << " MeV";
  }
}

// Electron practical ranges as Tabata's measurements took them: the number-transmission curve of
// the primaries through slabs of increasing thickness, extrapolated along its tangent at the
// point of steepest descent (of a cubic fitted to the curve between 10% and 90%). 25 slabs of
// 2500 primaries each. Tolerance 5%: the required agreement with the empirical formula, which
// itself reproduces the measured extrapolated ranges to a few percent (Tabata et al. 1996). The
// depth-dose practical range of a half-space run is printed beside it.
//
// Known deviations: points that still miss the 5% target, each held to a secondary bound so a
// regression shows; they are printed as misses. Remove a row once its point is inside 5%.
struct KnownDeviation {
  const char* material;
  G4double energy;  // [MeV]
  G4double bound;   // largest |Rp / Tabata - 1| accepted for now
  // at the last revision, over seven seeds: Pb 1 MeV -4 to -18%, Pb 5 MeV +2.0 to +6.9% (+4.7 +-
  // 0.2% over 24 seeds, after the longer hinges far from the surface); Cu 5
  // MeV +2.0 to +4.9%, the rest within 3.5%. (The curve from the deepest step end of each track
  // in a half-space lay 2-4% below the slabs' in aluminium, whose back face limits the steps
  // near it, and its steepest single slope was biased by noise: Al 1 MeV read -4%, Pb 1 MeV
  // -27%.)
};
const KnownDeviation kElectronKnownDeviations[] = {
    // Lead at 1 MeV: the transmission curve has no straight part; it falls fastest just below
    // the entrance face, where the backscattered half of the electrons turns round, and flattens
    // beyond, so where its steepest tangent lies (and ends) depends on the points near 90%:
    // between 0.2 and 0.3 Tabata ranges, ending 4-18% short.
    {"G4_Pb", 1., 0.20},
    // Lead at 5 MeV: +2.0 to +6.9%, at the target's edge.
    {"G4_Pb", 5., 0.08},
};

const KnownDeviation* FindKnownDeviation(const char* material, G4double energy) {
  for (const KnownDeviation& d : kElectronKnownDeviations) {
    if (std::string(d.material) == material && std::abs(d.energy - energy) < 1e-9) return &d;
  }
  return nullptr;
}

TEST(EmTrackingRanges, ElectronPracticalRangeMatchesTabata) {
  const G4int kHistories = 10000;  // the half-space run: depth-dose and energy balance
  const G4int kPerSlab = 2500;
  for (const Target& target : kTargets) {
    for (const G4double e : {1., 5., 20.}) {
      const G4double rho = Density(target.material);
      const G4double rRef =
          TabataExtrapolatedRange(target.z, target.a, target.i * eV, e * MeV) / rho * cm;
      const G4double w = rRef / 200.;
      const Result r = em_tracking::Run(Job{"e-", e, target.material, kHistories, false, w, 300});
      ASSERT_TRUE(r.ok) << target.material << " " << e << " MeV: the job failed";
      // the number-transmission curve through slabs of 0.2 to 1.4 Tabata ranges
      std::vector<G4double> depth, transmitted;
      for (G4int k = 0; k <= 24; ++k) {
        const G4double d = (0.2 + 0.05 * k) * rRef;
        const G4double t = em_tracking::SlabTransmission("e-", e, target.material, d, kPerSlab);
        ASSERT_GE(t, 0.) << target.material << " " << e << " MeV, slab " << d << " mm: failed";
        depth.push_back(d);
        transmitted.push_back(t);
      }
      const G4double rp = em_tracking::ExtrapolatedRange(depth, transmitted);
      // beside it, the depth-dose practical range: the tangent taken down to the dose the
      // photons (and what they set moving) leave around that depth
      const G4double rpDose0 = em_tracking::PracticalRange(r.dose, w, 0.5, 8);
      const em_tracking::Line photons = em_tracking::FitLine(
          r.photonDose, w, 0.5, std::size_t(0.75 * rpDose0 / w), std::size_t(1.25 * rpDose0 / w));
      const G4double rpDose = em_tracking::PracticalRange(r.dose, w, 0.5, 8, photons);
      std::printf("e- %4.0f MeV %s: Rp %.4f mm (depth-dose %.4f), Tabata %.4f mm (%+.2f%%), %.0f "
                  "steps, %.2f s\n",
                  e, target.material, rp, rpDose, rRef, 100. * (rp / rRef - 1.), r.steps,
                  r.seconds);
      const KnownDeviation* known = FindKnownDeviation(target.material, e);
      if (known != nullptr) {
        if (std::abs(rp / rRef - 1.) > 0.05) {
          std::printf("  known deviation: outside the 5%% target, bound %.0f%%\n",
                      100. * known->bound);
        }
        EXPECT_NEAR(rp / rRef, 1., known->bound) << target.material << " " << e << " MeV";
      } else {
        EXPECT_NEAR(rp / rRef, 1., 0.05) << target.material << " " << e << " MeV";
      }
      // electrons carry no nuclear physics, so the kinetic balance below is exact
      EXPECT_LT(r.worstImbalance, 1e-9) << target.material << " " << e << " MeV";
    }
  }
}

// Energy balance per event: deposits plus the kinetic energy of what leaves the world (plus the
// two electron masses a leaving positron carries) equal the primary energy. Standard EM physics
// only: nuclear reactions turn binding energy into kinetic energy. Tolerance 1e-9 relative:
// rounding of the sums only.
TEST(EmTrackingRanges, EveryEventConservesEnergy) {
  const Job jobs[] = {{"e-", 20., "G4_Pb", 300, true, 0.1, 10},
                      {"e+", 5., "G4_Cu", 300, true, 0.1, 10},
                      {"gamma", 10., "G4_Pb", 300, true, 0.1, 10},
                      {"proton", 200., "G4_Cu", 300, true, 0.1, 10},
                      {"alpha", 400., "G4_Al", 100, true, 0.1, 10}};
  for (const Job& job : jobs) {
    const Result r = em_tracking::Run(job);
    ASSERT_TRUE(r.ok) << job.particle << " in " << job.material << ": the job failed";
    std::printf("%s %.0f MeV %s: worst imbalance %.2e, %.2f s\n", job.particle, job.energy,
                job.material, r.worstImbalance, r.seconds);
    EXPECT_LT(r.worstImbalance, 1e-9) << job.particle << " in " << job.material;
  }
}

// A primary at or below the loss tables' low end (1 keV) crosses the vacuum in front of the
// target untouched and leaves all its energy in the target.
TEST(EmTrackingRanges, BelowTheTablesTheEnergyLandsInTheTarget) {
  const Job jobs[] = {{"e-", 0.001, "G4_Al", 50, true, 1e-4, 10},
                      {"e-", 0.0002, "G4_Pb", 50, true, 1e-4, 10},
                      {"proton", 0.0005, "G4_Cu", 50, true, 1e-4, 10}};
  for (const Job& job : jobs) {
    const Result r = em_tracking::Run(job);
    ASSERT_TRUE(r.ok) << job.particle << " in " << job.material << ": the job failed";
    G4double inTarget = 0.;
    for (G4double d : r.dose) inTarget += d;
    EXPECT_EQ(r.worldDeposit, 0.) << job.particle << " " << job.energy << " MeV";
    EXPECT_NEAR(inTarget, job.primaries * job.energy, 1e-9 * job.primaries * job.energy)
        << job.particle << " " << job.energy << " MeV in " << job.material;
  }
}

}  // namespace
