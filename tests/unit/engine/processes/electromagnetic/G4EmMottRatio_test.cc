// The Mott ratio from the Dirac partial-wave sum against its low-Z limit, the McKinley-Feshbach
// (1948) series R = 1 - beta^2 s^2 +- pi alpha Z beta s (1 - s), s = sin(theta/2), the sign + for
// electrons: the sum must reproduce it up to terms of order (alpha Z)^2, which the series drops.
// And the transport factor made from R against the first moment integrated in closed form.
#include <gtest/gtest.h>

#include <cmath>

#include "G4EmMottRatio.hh"
#include "G4PhysicalConstants.hh"

namespace {

TEST(G4EmMottRatio, LowZMatchesMcKinleyFeshbach) {
  const G4double alpha = CLHEP::fine_structure_const;
  for (const G4int z : {1, 6, 13}) {
    for (const G4double beta : {0.5, 0.9, 0.99}) {
      const G4double pmc = beta / std::sqrt(1. - beta * beta);
      for (const G4double sign : {1., -1.}) {
        G4double r[G4EmMott::kPoints];
        G4EmMott::Ratios(z, beta, pmc, sign, r);
        // the dropped terms are (alpha Z)^2 times a factor of order one (1.2 to 1.6 here)
        const G4double tolerance = 2. * (alpha * z) * (alpha * z);
        for (G4int j = 1; j <= G4EmMott::kPoints; ++j) {
          const G4double s = G4double(j) / G4EmMott::kPoints;
          const G4double mf =
              1. - beta * beta * s * s + sign * CLHEP::pi * alpha * z * beta * s * (1. - s);
          EXPECT_NEAR(r[j - 1], mf, tolerance)
              << "Z " << z << " beta " << beta << (sign > 0. ? " e-" : " e+") << " s " << s;
        }
      }
    }
  }
}

// Slow electrons on heavy atoms: the partial-wave sum converges slowly at small angles (the
// Sommerfeld parameter is near 10), where R must still come back to 1 (the first-order term is
// at most 0.6% at s = 1/32 there). Too few waves gave 3 to 6 at lead's and uranium's 1 keV.
TEST(G4EmMottRatio, SmallAnglesOfSlowElectronsOnHeavyAtoms) {
  for (const G4int z : {79, 82, 92}) {
    for (const G4double t : {1e-3, 3e-3}) {  // kinetic energy [MeV]
      const G4double me = 0.51099895;
      const G4double pmc = std::sqrt(t * (t + 2. * me)) / me, beta = pmc / (t / me + 1.);
      for (const G4double sign : {1., -1.}) {
        G4double r[G4EmMott::kPoints];
        G4EmMott::Ratios(z, beta, pmc, sign, r);
        EXPECT_NEAR(r[0], 1., 0.01) << "Z " << z << " T " << t << (sign > 0. ? " e-" : " e+");
      }
    }
  }
}

TEST(G4EmMottRatio, TransportFactorOfBornRatio) {
  // R = 1 - beta^2 u (u = s^2 = w / 2): the moment of u / (u + a)^2 over [0, U] changes by
  // -beta^2 [U - 2a ln(1 + U/a) + a U / (U + a)]
  const G4double a = 1e-3, wMax = 2., u = 0.5 * wMax;
  const G4double moment = std::log1p(wMax / (2. * a)) - wMax / (wMax + 2. * a);
  for (const G4double beta : {0., 0.5, 0.9}) {
    G4double r[G4EmMott::kPoints];
    for (G4int j = 1; j <= G4EmMott::kPoints; ++j) {
      const G4double s = G4double(j) / G4EmMott::kPoints;
      r[j - 1] = 1. - beta * beta * s * s;
    }
    const G4double exact =
        1. - beta * beta * (u - 2. * a * std::log1p(u / a) + a * u / (u + a)) / moment;
    // R is taken linear in s between the points: a few 1e-4 of the moment
    EXPECT_NEAR(G4EmMott::TransportFactor(r, a, wMax), exact, 1e-3) << "beta " << beta;
  }
}

}  // namespace
