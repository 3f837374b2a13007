// The delta-ray and bremsstrahlung samplers against their own integrated cross sections, and the
// restricted losses against the unrestricted ones.
#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>

#include "G4EmBremModel.hh"
#include "G4EmDeltaRays.hh"
#include "G4EmStoppingModels.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"

namespace {

// Aluminium-like material: enough for the shapes checked here.
G4EmLossMaterial Aluminium()
{
  G4EmLossMaterial m;
  const G4double n = 6.026e22 / CLHEP::cm3;
  m.elements = {{13, 26.98 * CLHEP::g / CLHEP::mole, n}};
  m.density = 2.699 * CLHEP::g / CLHEP::cm3;
  m.electronDensity = 13. * n;
  m.meanExcitation = 166. * CLHEP::eV;
  m.cBar = 4.2395;
  m.x0 = 0.1708;
  m.x1 = 3.0127;
  m.a = 0.0802;
  m.m = 3.6345;
  m.delta0 = 0.12;
  return m;
}

struct SamplerCase {
  const char* name;
  G4double T;
  G4double cut;
  G4double tmax;
  // cross section above a threshold, and a sampler above the cut
  std::function<G4double(G4double)> above;
  std::function<G4double(CLHEP::MTwistEngine&)> sample;
};

TEST(G4EmDeltaRays, SampledFractionAboveMidpointMatchesCrossSections)
{
  const G4double ne = Aluminium().electronDensity;
  const G4double mp = CLHEP::proton_mass_c2;
  const G4EmLossMaterial al = Aluminium();
  auto brem = std::make_shared<G4EmBrem::Majorant>(G4EmBrem::MakeMajorant(13, 0.1));
  auto brem2 = std::make_shared<G4EmBrem::Majorant>(G4EmBrem::MakeMajorant(13, 0.01));
  std::vector<SamplerCase> cases = {
      {"Moller", 10. * CLHEP::MeV, 0.1 * CLHEP::MeV, 5. * CLHEP::MeV,
       [=](G4double c) { return G4EmDeltaRays::MollerPerVolume(ne, 10., c); },
       [](CLHEP::MTwistEngine& r) {
         return G4EmDeltaRays::SampleMoller(10., 0.1, [&] { return r.flat(); });
       }},
      {"Bhabha", 10. * CLHEP::MeV, 0.1 * CLHEP::MeV, 10. * CLHEP::MeV,
       [=](G4double c) { return G4EmDeltaRays::BhabhaPerVolume(ne, 10., c); },
       [](CLHEP::MTwistEngine& r) {
         return G4EmDeltaRays::SampleBhabha(10., 0.1, [&] { return r.flat(); });
       }},
      {"proton", 500. * CLHEP::MeV, 0.1 * CLHEP::MeV,
       G4EmStopping::MaxSecondaryEnergy(500., mp),
       [=](G4double c) { return G4EmDeltaRays::HeavyPerVolume(ne, 500., mp, 1., c); },
       [=](CLHEP::MTwistEngine& r) {
         return G4EmDeltaRays::SampleHeavy(500., mp, 0.1, [&] { return r.flat(); });
       }},
      {"bremsstrahlung", 50. * CLHEP::MeV, 0.1 * CLHEP::MeV, 50. * CLHEP::MeV,
       [=](G4double c) { return G4EmBrem::CrossSectionPerVolume(al, 50., c); },
       [brem](CLHEP::MTwistEngine& r) {
         return G4EmBrem::SamplePhotonEnergy(*brem, 50., [&] { return r.flat(); });
       }},
      {"bremsstrahlung Elwert", 0.5 * CLHEP::MeV, 0.01 * CLHEP::MeV, 0.5 * CLHEP::MeV,
       [=](G4double c) { return G4EmBrem::CrossSectionPerVolume(al, 0.5, c); },
       [brem2](CLHEP::MTwistEngine& r) {
         return G4EmBrem::SamplePhotonEnergy(*brem2, 0.5, [&] { return r.flat(); });
       }},
  };
  for (const auto& c : cases) {
    CLHEP::MTwistEngine rng(12345);
    const G4double mid = std::sqrt(c.cut * c.tmax);  // geometric middle: both halves populated
    const G4double expected = c.above(mid) / c.above(c.cut);
    const G4int n = 20000;
    G4int high = 0;
    for (G4int i = 0; i < n; ++i) {
      const G4double e = c.sample(rng);
      ASSERT_GE(e, c.cut * (1. - 1.e-12)) << c.name;
      ASSERT_LE(e, c.tmax * (1. + 1.e-12)) << c.name;
      if (e > mid) ++high;
    }
    // Binomial standard deviation; four of them.
    const G4double sigma = std::sqrt(expected * (1. - expected) / n);
    EXPECT_NEAR(G4double(high) / n, expected, 4. * sigma) << c.name;
  }
}

// The rejection majorant of the photon spectrum lies above the cross section everywhere: checked
// on a scan several times finer than the one it was made from, for light, middle and heavy atoms, at
// cuts from 1 keV to 1 MeV, over electron energies from the cut to 1 GeV (the analytic bound
// above 50 MeV included), and near the tip of the spectrum.
TEST(G4EmBrem, MajorantBoundsTheSpectrum)
{
  for (const G4int Z : {1, 4, 6, 13, 29, 50, 82, 92}) {
    for (const G4double cut : {0.001, 0.01, 0.1, 1.}) {
      const G4EmBrem::Majorant m = G4EmBrem::MakeMajorant(Z, cut);
      G4double worst = 0., worstLow = 0.;
      for (G4double lt = std::log(cut) + 1.e-3; lt < std::log(1000.); lt += 0.023) {
        const G4double T = std::exp(lt);
        const G4double lr = std::log(T / cut);
        const G4int n = 200;
        for (G4int l = 0; l <= n + 30; ++l) {
          const G4double k = l <= n ? cut * std::exp(lr * l / n) * (1. - 1.e-12)
                                    : T * (1. - std::ldexp(1., -(l - n)) * 0.7);
          if (k < cut || k >= T) continue;
          const G4double q =
              G4EmBrem::ScaledDifferentialXS(Z, T, k) / G4EmBrem::MajorantAt(m, T, k);
          worst = std::max(worst, q);
          if (T < G4EmBrem::kSamplingHighJoin) worstLow = std::max(worstLow, q);
        }
      }
      EXPECT_LE(worst, 1.) << "Z " << Z << " cut " << cut;
      // the scanned part keeps its margin on the finer scan, and is not so loose that the
      // sampler wastes its tries
      EXPECT_LT(worstLow, 0.97) << "Z " << Z << " cut " << cut;
      EXPECT_GT(worstLow, 0.8) << "Z " << Z << " cut " << cut;
    }
  }
}

// The sampler keeps a candidate below its part's floor without evaluating the cross section, so
// the floor must lie below the cross section everywhere: checked on a scan finer than the one it
// was made from (in T and in k, up to the tip), at the cuts and atoms of the majorant's test.
// The floor is also to be worth having: on most of the spectrum it is over half the bound.
TEST(G4EmBrem, FloorStaysBelowTheSpectrum)
{
  for (const G4int Z : {1, 4, 6, 13, 29, 50, 82, 92}) {
    for (const G4double cut : {0.001, 0.01, 0.1, 1.}) {
      const G4EmBrem::Majorant m = G4EmBrem::MakeMajorant(Z, cut);
      G4double worst = DBL_MAX;
      G4int points = 0, useful = 0;
      for (G4double lt = std::log(cut) + 1.e-4; lt < std::log(G4EmBrem::kSamplingHighJoin);
           lt += 0.017) {
        const G4double T = std::exp(lt);
        const G4double lr = std::log(T / cut);
        const G4int n = 120;
        for (G4int l = 0; l <= n + 30; ++l) {
          const G4double k = l <= n ? cut * std::exp(lr * l / n) * (1. + 1.e-12)
                                    : T * (1. - std::ldexp(1., -(l - n)) * 0.7);
          if (k <= cut || k >= T) continue;
          const G4double floor = G4EmBrem::FloorAt(m, T, k);
          if (floor <= 0.) continue;
          worst = std::min(worst, G4EmBrem::ScaledDifferentialXS(Z, T, k) / floor);
          ++points;
          if (floor > 0.5 * G4EmBrem::MajorantAt(m, T, k)) ++useful;
        }
      }
      EXPECT_GE(worst, 1.) << "Z " << Z << " cut " << cut;
      EXPECT_GT(useful, points / 2) << "Z " << Z << " cut " << cut;
    }
  }
}

// Unrestricted minus restricted loss is the energy carried by transfers above the cut:
// int_cut^tmax e dsigma = cut sigma(cut) + int_cut^tmax sigma(e) de (by parts).
G4double LossAboveCut(const std::function<G4double(G4double)>& above, G4double cut,
                      G4double tmax)
{
  const G4int n = 4000;
  const G4double h = std::log(tmax / cut) / n;
  G4double sum = 0.;
  for (G4int i = 0; i <= n; ++i) {
    const G4double e = cut * std::exp(h * i);
    const G4double w = (i == 0 || i == n) ? 1. : (i % 2 ? 4. : 2.);
    sum += w * e * above(e);
  }
  return cut * above(cut) + sum * h / 3.;
}

TEST(G4EmStoppingModels, RestrictedLossMissesExactlyTheTransfersAboveTheCut)
{
  const G4EmLossMaterial al = Aluminium();
  const G4double ne = al.electronDensity;
  const G4double mp = CLHEP::proton_mass_c2;
  const G4double cut = 0.05 * CLHEP::MeV;
  struct Case {
    const char* name;
    G4double T, tmax;
    std::function<G4double(G4double)> dedx;
    std::function<G4double(G4double)> above;
  };
  const std::vector<Case> cases = {
      {"e-", 20., 10., [&](G4double c) { return G4EmStopping::ElectronCollisionDEDX(al, 20., c, false); },
       [&](G4double c) { return G4EmDeltaRays::MollerPerVolume(ne, 20., c); }},
      {"e+", 20., 20., [&](G4double c) { return G4EmStopping::ElectronCollisionDEDX(al, 20., c, true); },
       [&](G4double c) { return G4EmDeltaRays::BhabhaPerVolume(ne, 20., c); }},
      {"proton", 200., G4EmStopping::MaxSecondaryEnergy(200., mp),
       [&](G4double c) { return G4EmStopping::HadronElectronicDEDX(al, 200., mp, 1., c); },
       [&](G4double c) { return G4EmDeltaRays::HeavyPerVolume(ne, 200., mp, 1., c); }},
  };
  for (const auto& c : cases) {
    const G4double missing = c.dedx(DBL_MAX) - c.dedx(cut);
    // 1e-3: Simpson's rule on 4000 log intervals is far better; this only absorbs rounding.
    EXPECT_NEAR(missing / LossAboveCut(c.above, cut, c.tmax), 1., 1.e-3) << c.name;
  }
}

TEST(G4EmStoppingModels, ModelsJoinContinuously)
{
  const G4EmLossMaterial al = Aluminium();
  const G4double mp = CLHEP::proton_mass_c2, ma = 3727.379;
  struct Case {
    const char* name;
    G4double join;
    std::function<G4double(G4double)> dedx;
  };
  const std::vector<Case> cases = {
      {"proton fit to Bethe", 2.,
       [&](G4double t) { return G4EmStopping::HadronElectronicDEDX(al, t, mp, 1., DBL_MAX); }},
      {"alpha fit to Bethe", 2. * ma / mp,
       [&](G4double t) { return G4EmStopping::HadronElectronicDEDX(al, t, ma, 2., DBL_MAX); }},
      {"electron low-energy continuation", G4EmStopping::kElectronFormulaLimit,
       [&](G4double t) { return G4EmStopping::ElectronCollisionDEDX(al, t, DBL_MAX, false); }},
  };
  for (const auto& c : cases) {
    const G4double below = c.dedx(c.join * (1. - 1.e-9));
    const G4double above = c.dedx(c.join * (1. + 1.e-9));
    EXPECT_NEAR(above / below, 1., 1.e-6) << c.name;
  }
}

}  // namespace
