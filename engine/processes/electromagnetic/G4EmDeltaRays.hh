// Cross sections for knock-on electrons (delta rays) above a cut: Moller (e-), Bhabha (e+) and
// the spin-1/2 heavy-particle form (Rossi, "High-Energy Particles", 1952, eq. 2.3.5 integrated).
// Energies in MeV; macroscopic cross sections in 1/mm.
#pragma once

#include "G4Types.hh"

namespace G4EmDeltaRays {

G4double MollerPerVolume(G4double electronDensity, G4double T, G4double cut);
G4double BhabhaPerVolume(G4double electronDensity, G4double T, G4double cut);
G4double HeavyPerVolume(G4double electronDensity, G4double T, G4double mass, G4double charge,
                        G4double cut);

// Samplers of the delta-ray kinetic energy above cut; u() is uniform in (0, 1).
template <class Uniform>
G4double SampleMoller(G4double T, G4double cut, Uniform&& u);
template <class Uniform>
G4double SampleBhabha(G4double T, G4double cut, Uniform&& u);
template <class Uniform>
G4double SampleHeavy(G4double T, G4double mass, G4double cut, Uniform&& u);

}  // namespace G4EmDeltaRays

#include <algorithm>
#include <cmath>

#include "G4PhysicalConstants.hh"
#include "G4EmStoppingModels.hh"

namespace G4EmDeltaRays {

// Bhabha dsigma/dx = (1/(beta2 x^2) - b1/x + b2 - b3 x + b4 x^2) 2 pi r_e^2 m c^2 n_e / T, with
// x = T_delta / T, at the positron's Lorentz factor g; the cross section and the sampler share it.
struct BhabhaTerms {
  G4double beta2, b1, b2, b3, b4;
};
inline BhabhaTerms MakeBhabhaTerms(G4double g)
{
  const G4double y = 1. / (1. + g), y2 = y * y, y12 = 1. - 2. * y;
  const G4double b4 = y12 * y12 * y12;
  return {1. - 1. / (g * g), 2. - y2, y12 * (3. + y2), b4 + y12 * y12, b4};
}

template <class Uniform>
G4double SampleMoller(G4double T, G4double cut, Uniform&& u)
{
  const G4double xmin = cut / T, xmax = 0.5;
  if (xmin >= xmax) return 0.;
  const G4double g = T / CLHEP::electron_mass_c2 + 1., gg = g * g;
  const G4double c1 = (g - 1.) * (g - 1.) / gg, c2 = (2. * g - 1.) / gg;
  // dsigma/dx ~ 1/x^2 + 1/(1-x)^2 + c1 - c2/(x(1-x)): sample 1/x^2, reject on the rest
  for (G4int i = 0; i < 10000; ++i) {
    const G4double r = u();
    const G4double xs = xmin * xmax / (xmax * (1. - r) + xmin * r);
    const G4double y = 1. - xs;
    const G4double f = 1. - c2 * xs / y + xs * xs * (c1 + 1. / (y * y));
    if (u() * 2.25 <= f) return xs * T;  // f <= 2 + c1/4 - c2 <= 2.25
  }
  return cut;
}

template <class Uniform>
G4double SampleBhabha(G4double T, G4double cut, Uniform&& u)
{
  const G4double xmin = cut / T, xmax = 1.;
  if (xmin >= xmax) return 0.;
  const BhabhaTerms b = MakeBhabhaTerms(T / CLHEP::electron_mass_c2 + 1.);
  for (G4int i = 0; i < 10000; ++i) {
    const G4double r = u();
    const G4double x = xmin * xmax / (xmax * (1. - r) + xmin * r);
    const G4double f = 1. - b.beta2 * x * (b.b1 - x * (b.b2 - x * (b.b3 - x * b.b4)));
    if (u() <= f) return x * T;  // f <= 1
  }
  return cut;
}

template <class Uniform>
G4double SampleHeavy(G4double T, G4double mass, G4double cut, Uniform&& u)
{
  const G4double tmax = std::min(G4EmStopping::MaxSecondaryEnergy(T, mass), T);
  if (cut >= tmax) return 0.;
  const G4double etot = T + mass;
  const G4double b2 = T * (T + 2. * mass) / (etot * etot);
  for (G4int i = 0; i < 10000; ++i) {
    const G4double r = u();
    const G4double e = cut * tmax / (cut * (1. - r) + tmax * r);
    const G4double f = 1. - b2 * e / tmax + 0.5 * e * e / (etot * etot);
    if (u() * (1. + 0.5 * tmax * tmax / (etot * etot)) <= f) return e;
  }
  return cut;
}

}  // namespace G4EmDeltaRays
