#include "G4EmDeltaRays.hh"

namespace G4EmDeltaRays {

G4double MollerPerVolume(G4double ne, G4double T, G4double cut)
{
  const G4double xmin = cut / T, xmax = 0.5;
  if (xmin >= xmax) return 0.;
  const G4double g = T / CLHEP::electron_mass_c2 + 1., gg = g * g;
  const G4double b2 = 1. - 1. / gg;
  // integral over x of 1/x^2 + 1/(1-x)^2 + c1 - c2 / (x (1 - x))
  const G4double s = (g - 1.) * (g - 1.) / gg * (xmax - xmin) + 1. / xmin - 1. / xmax +
                     1. / (1. - xmax) - 1. / (1. - xmin) -
                     (2. * g - 1.) / gg * std::log(xmax * (1. - xmin) / (xmin * (1. - xmax)));
  return CLHEP::twopi_mc2_rcl2 * ne * s / (b2 * T);
}

G4double BhabhaPerVolume(G4double ne, G4double T, G4double cut)
{
  const G4double xmin = cut / T, xmax = 1.;
  if (xmin >= xmax) return 0.;
  const BhabhaTerms b = MakeBhabhaTerms(T / CLHEP::electron_mass_c2 + 1.);
  const G4double s = (xmax - xmin) * (1. / (b.beta2 * xmin * xmax) + b.b2 -
                                      0.5 * b.b3 * (xmin + xmax) +
                                      b.b4 * (xmin * xmin + xmin * xmax + xmax * xmax) / 3.) -
                     b.b1 * std::log(xmax / xmin);
  return CLHEP::twopi_mc2_rcl2 * ne * s / T;
}

G4double HeavyPerVolume(G4double ne, G4double T, G4double mass, G4double z, G4double cut)
{
  const G4double tmax = std::min(G4EmStopping::MaxSecondaryEnergy(T, mass), T);
  if (cut >= tmax) return 0.;
  const G4double etot = T + mass;
  const G4double b2 = T * (T + 2. * mass) / (etot * etot);
  const G4double s = (tmax - cut) / (cut * tmax) - b2 * std::log(tmax / cut) / tmax +
                     0.5 * (tmax - cut) / (etot * etot);
  return CLHEP::twopi_mc2_rcl2 * z * z * ne * s / b2;
}

}  // namespace G4EmDeltaRays
