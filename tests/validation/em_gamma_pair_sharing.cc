// The nuclear-field pair spectrum in the energy sharing against the total cross section, and the
// conv sampler's sharing against that spectrum.
#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "G4GammaCrossSections.hh"
#include "G4GammaSamplers.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace {

// Integral of the spectrum over eps in (eps0, 1 - eps0), cosine-spaced to follow both ends.
double SpectrumIntegral(int Z, double energy) {
  const double eps0 = electron_mass_c2 / energy, half = 0.5 - eps0;
  const int n = 4000;
  double sum = 0.;
  for (int i = 0; i < n; ++i) {
    const double t = 0.5 * pi * (i + 0.5) / n;
    const double eps = eps0 + half * (1. - std::cos(t));
    sum += G4GammaCrossSections::PairNuclearSharing(Z, energy, eps) * half * std::sin(t);
  }
  return 2. * sum * 0.5 * pi / n;
}

}  // namespace

// Below 2 MeV the spectrum is Bethe and Heitler's Born formula and the total is Maximon's
// separate expansion of its integral, so agreement tests both as written. Above, the total takes
// screening and the Coulomb correction as a ratio of integrals and the spectrum as an additive
// term; the two agree to 1.5% at 3 MeV in lead, where that term matters most, and to 0.1% from
// 10 MeV up.
TEST(EmGammaPairSharing, SpectrumIntegratesToTotal) {
  struct Case {
    int Z;
    double energy, tolerance;
  };
  const std::vector<Case> cases = {
      {1, 1.03 * MeV, 2e-4}, {6, 1.1 * MeV, 2e-4},   {29, 1.5 * MeV, 2e-4},
      {82, 2.0 * MeV, 2e-4}, {82, 3. * MeV, 0.02},   {82, 5. * MeV, 0.01},
      {6, 30. * MeV, 2e-3},  {82, 100. * MeV, 2e-3}, {82, 10. * GeV, 2e-3},
  };
  for (const auto& c : cases) {
    const double total = G4GammaCrossSections::PairNuclearPerAtom(c.Z, c.energy);
    ASSERT_GT(total, 0.) << c.Z << " " << c.energy;
    EXPECT_NEAR(SpectrumIntegral(c.Z, c.energy) / total, 1., c.tolerance)
        << "Z " << c.Z << " at " << c.energy << " MeV";
  }
}

// Histogram of the electron's share of the kinetic energy against the spectrum's integral over each
// bin. 100000 pairs in 10 bins: about 1% statistical error per bin, so 5 sigma is ~5%.
TEST(EmGammaPairSharing, SampledSharingFollowsSpectrum) {
  struct Case {
    int Z;
    double energy;
  };
  const std::vector<Case> cases = {{82, 1.5 * MeV}, {82, 5. * MeV}, {6, 20. * MeV}, {82, 1. * GeV}};
  CLHEP::MTwistEngine rng(21);
  const G4ThreeVector dir(0., 0., 1.);
  const int nBins = 10, n = 100000;
  for (const auto& c : cases) {
    const double kinetic = c.energy - 2. * electron_mass_c2;
    std::vector<double> hist(nBins, 0.);
    for (int i = 0; i < n; ++i) {
      const auto r = G4GammaSamplers::SamplePair(c.Z, c.energy, dir, rng);
      const int b = std::min(nBins - 1, static_cast<int>(r.electronEnergy / kinetic * nBins));
      hist[b] += 1.;
    }
    std::vector<double> expect(nBins, 0.);
    double total = 0.;
    for (int b = 0; b < nBins; ++b) {
      for (int j = 0; j < 200; ++j) {
        const double t = kinetic * (b + (j + 0.5) / 200.) / nBins;
        expect[b] += G4GammaCrossSections::PairNuclearSharing(c.Z, c.energy,
                                                              (t + electron_mass_c2) / c.energy);
      }
      total += expect[b];
    }
    for (int b = 0; b < nBins; ++b) {
      const double want = expect[b] / total * n;
      EXPECT_NEAR(hist[b] / want, 1., 5. / std::sqrt(want))
          << "Z " << c.Z << " at " << c.energy << " MeV, bin " << b;
    }
  }
}
