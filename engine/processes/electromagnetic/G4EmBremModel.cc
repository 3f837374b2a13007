#include "G4EmBremModel.hh"

#include <algorithm>
#include <cmath>

#include "G4PhysicalConstants.hh"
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

// Coulomb correction f(Z) of Davies, Bethe and Maximon (1954), Tsai eq. 3.3.
G4double CoulombCorrection(G4int Z)
{
  const G4double a2 = std::pow(CLHEP::fine_structure_const * Z, 2);
  return a2 * (1. / (1. + a2) + 0.20206 - 0.0369 * a2 + 0.0083 * a2 * a2 -
               0.002 * a2 * a2 * a2);
}

// Integral of k dsigma/dk over k in [k1, k2], linear in k.
G4double IntegrateLoss(G4int Z, G4double T, G4double k1, G4double k2)
{
  if (k2 <= k1) return 0.;
  G4double sum = 0.;
  const G4int nseg = 4;
  for (G4int s = 0; s < nseg; ++s) {
    const G4double a = k1 + (k2 - k1) * s / nseg, b = k1 + (k2 - k1) * (s + 1) / nseg;
    const G4double h = 0.5 * (b - a), c = 0.5 * (b + a);
    for (G4int i = 0; i < kNg; ++i) sum += kW[i] * h * ScaledDifferentialXS(Z, T, c + h * kX[i]);
  }
  return sum;
}

// Integral of dsigma/dk over k in [k1, k2], in ln k.
G4double IntegrateXS(G4int Z, G4double T, G4double k1, G4double k2)
{
  if (k2 <= k1) return 0.;
  const G4double l1 = std::log(k1), l2 = std::log(k2);
  const G4int nseg = 4;
  G4double sum = 0.;
  for (G4int s = 0; s < nseg; ++s) {
    const G4double a = l1 + (l2 - l1) * s / nseg, b = l1 + (l2 - l1) * (s + 1) / nseg;
    const G4double h = 0.5 * (b - a), c = 0.5 * (b + a);
    for (G4int i = 0; i < kNg; ++i)
      sum += kW[i] * h * ScaledDifferentialXS(Z, T, std::exp(c + h * kX[i]));
  }
  return sum;
}

}  // namespace

G4double ScaledDifferentialXS(G4int Z, G4double T, G4double k)
{
  const G4double me = CLHEP::electron_mass_c2;
  const G4double e = T + me;  // total energy before
  const G4double ep = e - k;  // after
  if (k <= 0. || ep <= me) return 0.;
  const G4double y = k / e;
  const G4double z13 = std::cbrt(G4double(Z));
  const G4double g = 100. * me * k / (e * ep * z13);
  const G4double eps = g / z13;
  const G4double lnZ = std::log(G4double(Z));
  const G4double phi1 = 20.863 - 2. * std::log(1. + std::pow(0.55846 * g, 2)) -
                        4. * (1. - 0.6 * std::exp(-0.9 * g) - 0.4 * std::exp(-1.5 * g));
  const G4double phi12 = (2. / 3.) / (1. + 6.5 * g + 6. * g * g);
  const G4double psi1 = 28.340 - 2. * std::log(1. + std::pow(3.621 * eps, 2)) -
                        4. * (1. - 0.7 * std::exp(-8. * eps) - 0.3 * std::exp(-29.2 * eps));
  const G4double psi12 = (2. / 3.) / (1. + 40. * eps + 400. * eps * eps);
  const G4double f = CoulombCorrection(Z);
  const G4double zz = G4double(Z) * Z;
  const G4double nucl = std::max(zz * (0.25 * phi1 - lnZ / 3. - f), 0.);
  const G4double elec = std::max(Z * (0.25 * psi1 - 2. * lnZ / 3.), 0.);
  const G4double main = (4. / 3. - 4. / 3. * y + y * y) * (nucl + elec);
  const G4double rest = (1. - y) * (zz * phi12 + Z * psi12) / 8.;
  return 4. * CLHEP::fine_structure_const * CLHEP::classic_electr_radius *
         CLHEP::classic_electr_radius * std::max(main + rest, 0.);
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

}  // namespace G4EmBrem
