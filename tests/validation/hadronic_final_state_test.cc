// Inelastic final states of 100 MeV nucleons on Fe and Pb: exact conservation and plausible
// neutron emission.
#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <cmath>

#include "G4NuclearMassTable.hh"
#include "G4NucleonCascade.hh"

namespace {

struct Case { bool proton; int Z; int A; };

}  // namespace

// 4 x 25000 = 100000 final states. The neutron checks are plausibility bounds from the physics of
// the reaction, not published figures. A 100 MeV nucleon leaves, after the fast cascade (one or two
// knock-on nucleons, a tail up to the beam energy), a residue excited by a few tens of MeV. Each
// evaporated neutron carries off its separation energy (about 7-8 MeV) plus about 2 T, with a
// nuclear temperature T of 1-1.5 MeV, so the spectrum peaks near 1-2 MeV and most neutrons lie
// below 4 MeV. In Pb the Coulomb barrier (about 12 MeV) leaves neutrons nearly the only way out:
// 4-9 per reaction. In Fe (barrier about 5 MeV) protons and alphas compete: 1.5-4.5. The bounds
// are wide because the model has no pre-equilibrium stage and no shell effects in the masses.
TEST(HadronicFinalStateValidation, HundredMeVConservesAndEmitsPlausibleNeutrons) {
  const G4NuclearMassTable masses;
  const G4NucleonCascade cascade(masses);
  CLHEP::MTwistEngine engine(12345);
  const Case cases[] = {{true, 26, 56}, {false, 26, 56}, {true, 82, 208}, {false, 82, 208}};
  const double ekin = 100.;  // [MeV]
  for (const Case& c : cases) {
    const double mProj = c.proton ? masses.proton : masses.neutron;
    const double initial = ekin + mProj + masses.Mass(c.Z, c.A);
    long neutrons = 0, evaporationPeak = 0, tail = 0;
    const int events = 25000;
    for (int i = 0; i < events; ++i) {
      G4HadronicFinalState fs;
      ASSERT_TRUE(cascade.Inelastic(c.proton, ekin, c.Z, c.A, engine, fs));
      double energy = fs.localDeposit;
      int charge = 0, baryons = 0;
      for (const auto& p : fs.products) {
        energy += p.momentum.e();
        charge += p.Z;
        baryons += p.A;
        if (p.Z == 0 && p.A == 1) {
          ++neutrons;
          const double t = p.momentum.e() - masses.neutron;
          if (t < 4.) ++evaporationPeak;
          if (t > 20.) ++tail;
        }
      }
      if (fs.residualA > 0) {
        energy += masses.Mass(fs.residualZ, fs.residualA);
        charge += fs.residualZ;
        baryons += fs.residualA;
      }
      // Exact to rounding: totals of order 200 GeV carry ~1e-11 relative error per addition.
      ASSERT_NEAR(energy, initial, 1e-6) << "event " << i;
      ASSERT_EQ(charge, c.Z + (c.proton ? 1 : 0));
      ASSERT_EQ(baryons, c.A + 1);
    }
    const double multiplicity = static_cast<double>(neutrons) / events;
    if (c.Z == 82) {
      EXPECT_GT(multiplicity, 4.);
      EXPECT_LT(multiplicity, 9.);
    } else {
      EXPECT_GT(multiplicity, 1.5);
      EXPECT_LT(multiplicity, 4.5);
    }
    // Spectrum shape: an evaporation peak holds most neutrons, a cascade tail a few.
    EXPECT_GT(static_cast<double>(evaporationPeak) / neutrons, 0.4);
    EXPECT_GT(static_cast<double>(tail) / neutrons, 0.03);
    EXPECT_LT(static_cast<double>(tail) / neutrons, 0.4);
  }
}
