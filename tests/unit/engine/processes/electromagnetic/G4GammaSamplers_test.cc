// Invariants of the photon and annihilation samplers, and the Klein-Nishina energy spectrum
// against the analytic distribution.
#include "G4GammaSamplers.hh"

#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <cmath>
#include <vector>

#include "G4GammaCrossSections.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace {
const G4ThreeVector kDir = G4ThreeVector(1., 2., 3.).unit();

// d sigma / d eps of Klein-Nishina, eps = E'/E, up to a constant
double KleinNishinaShape(double k, double eps) {
  const double t = (1. - eps) / (k * eps);
  const double sin2 = t * (2. - t);
  return (1. / eps + eps) * (1. - eps * sin2 / (1. + eps * eps));
}
}  // namespace

TEST(G4GammaSamplers, ComptonConservesEnergyAndGivesUnitDirections) {
  CLHEP::MTwistEngine rng(7);
  for (double e : {10. * keV, 1. * MeV, 100. * GeV}) {
    for (int i = 0; i < 2000; ++i) {
      const auto r = G4GammaSamplers::SampleCompton(e, kDir, rng);
      EXPECT_NEAR(r.gammaEnergy + r.electronEnergy, e, 1e-12 * e);
      EXPECT_GE(r.gammaEnergy, e / (1. + 2. * e / electron_mass_c2) * (1. - 1e-12));
      EXPECT_NEAR(r.gammaDir.mag(), 1., 1e-12);
      EXPECT_NEAR(r.electronDir.mag(), 1., 1e-12);
      // momentum balance fixes the electron direction
      const G4ThreeVector pe = e * kDir - r.gammaEnergy * r.gammaDir;
      EXPECT_GT(pe.unit().dot(r.electronDir), 1. - 1e-9);
    }
  }
}

// Histogram of eps against the integral of the analytic shape over each bin; 1 MeV photons,
// 200000 samples: the statistical error per bin is about 1%, so 5 sigma is 5%.
TEST(G4GammaSamplers, ComptonSpectrumFollowsKleinNishina) {
  CLHEP::MTwistEngine rng(11);
  const double e = 1. * MeV, k = e / electron_mass_c2, eps0 = 1. / (1. + 2. * k);
  const int nBins = 10, n = 200000;
  std::vector<double> hist(nBins, 0.);
  for (int i = 0; i < n; ++i) {
    const double eps = G4GammaSamplers::SampleCompton(e, kDir, rng).gammaEnergy / e;
    const int b = std::min(nBins - 1, static_cast<int>((eps - eps0) / (1. - eps0) * nBins));
    hist[b] += 1.;
  }
  std::vector<double> expect(nBins, 0.);
  double total = 0.;
  for (int b = 0; b < nBins; ++b) {
    for (int j = 0; j < 100; ++j) {
      const double eps = eps0 + (1. - eps0) * (b + (j + 0.5) / 100.) / nBins;
      expect[b] += KleinNishinaShape(k, eps);
    }
    total += expect[b];
  }
  for (int b = 0; b < nBins; ++b) {
    const double want = expect[b] / total * n;
    EXPECT_NEAR(hist[b] / want, 1., 5. / std::sqrt(want)) << "bin " << b;
  }
}

TEST(G4GammaSamplers, PairSharesEnergyExactly) {
  CLHEP::MTwistEngine rng(3);
  for (int Z : {1, 13, 82}) {
    for (double e : {1.1 * MeV, 5. * MeV, 10. * GeV}) {
      for (int i = 0; i < 500; ++i) {
        const auto r = G4GammaSamplers::SamplePair(Z, e, kDir, rng);
        EXPECT_NEAR(r.electronEnergy + r.positronEnergy + 2. * electron_mass_c2, e, 1e-9 * e);
        EXPECT_GE(r.electronEnergy, 0.);
        EXPECT_GE(r.positronEnergy, 0.);
        EXPECT_NEAR(r.electronDir.mag(), 1., 1e-12);
        EXPECT_NEAR(r.positronDir.mag(), 1., 1e-12);
      }
    }
  }
}

TEST(G4GammaSamplers, AnnihilationConservesEnergyAndMomentum) {
  CLHEP::MTwistEngine rng(5);
  for (double t : {1. * keV, 1. * MeV, 1. * GeV}) {
    for (int i = 0; i < 1000; ++i) {
      const auto r = G4GammaSamplers::SampleAnnihilationInFlight(t, kDir, rng);
      EXPECT_NEAR(r.energy1 + r.energy2, t + 2. * electron_mass_c2, 1e-12 * (t + 1.));
      const double p = std::sqrt(t * (t + 2. * electron_mass_c2));
      const G4ThreeVector miss = p * kDir - r.energy1 * r.dir1 - r.energy2 * r.dir2;
      EXPECT_LT(miss.mag(), 1e-6 * (t + 1.));
    }
  }
  const auto rest = G4GammaSamplers::SampleAnnihilationAtRest(rng);
  EXPECT_DOUBLE_EQ(rest.energy1, electron_mass_c2);
  EXPECT_DOUBLE_EQ(rest.energy2, electron_mass_c2);
  EXPECT_NEAR((rest.dir1 + rest.dir2).mag(), 0., 1e-12);
}

// Heitler's cross section tends to pi r_e^2 / gamma (ln 2 gamma - 1); at 10 GeV the neglected
// terms are below 0.1%, so 1% leaves room only for a real fault.
TEST(G4GammaSamplers, AnnihilationCrossSectionHighEnergyLimit) {
  const double t = 10. * GeV, g = 1. + t / electron_mass_c2;
  const double limit = pi * classic_electr_radius * classic_electr_radius / g *
                       (std::log(2. * g) - 1.);
  EXPECT_NEAR(G4GammaSamplers::AnnihilationPerElectron(t) / limit, 1., 0.01);
}

TEST(G4GammaSamplers, SauterAndRayleighAnglesAreCosines) {
  CLHEP::MTwistEngine rng(9);
  G4GammaSamplers::RayleighAngularTable lead(82);
  double meanSauterLow = 0., meanSauterHigh = 0.;
  for (int i = 0; i < 5000; ++i) {
    const double c1 = G4GammaSamplers::SampleSauterCosTheta(10. * keV, rng);
    const double c2 = G4GammaSamplers::SampleSauterCosTheta(5. * MeV, rng);
    const double c3 = lead.SampleCosTheta(100. * keV, rng);
    for (double c : {c1, c2, c3}) {
      EXPECT_GE(c, -1.);
      EXPECT_LE(c, 1.);
    }
    meanSauterLow += c1 / 5000.;
    meanSauterHigh += c2 / 5000.;
  }
  // slow photoelectrons go out near 90 degrees, fast ones forward
  EXPECT_LT(meanSauterLow, 0.5);
  EXPECT_GT(meanSauterHigh, 0.8);
}

TEST(G4GammaCrossSections, KleinNishinaLimits) {
  const double thomson = 8. * pi / 3. * classic_electr_radius * classic_electr_radius;
  EXPECT_NEAR(G4GammaCrossSections::KleinNishinaPerElectron(1. * eV) / thomson, 1., 1e-4);
  // the 1/E^2 continuation of the binding deficit keeps compt continuous at xraylib's limit
  const double e0 = G4GammaCrossSections::XraylibUpperEnergy();
  for (int Z : {6, 82}) {
    EXPECT_NEAR(G4GammaCrossSections::ComptonPerAtom(Z, e0 * 1.0001) /
                    G4GammaCrossSections::ComptonPerAtom(Z, e0),
                1., 1e-3);
    EXPECT_NEAR(G4GammaCrossSections::PhotoElectricPerAtom(Z, e0 * 1.0001) /
                    G4GammaCrossSections::PhotoElectricPerAtom(Z, e0),
                1., 1e-3);
  }
}
