// A material so thin that nothing happens in it on the engine's scales: G4_Galactic (1e-25
// g/cm3), where a 10 MeV electron loses some 1e-16 MeV per km and a photon's mean free path is
// 1e20 km. The electromagnetic processes build it no tables at initialisation (they would take
// as long as a real material's) and particles cross it unchanged; a cross-section query about it
// is still answered.
#pragma once

#include "G4Material.hh"
#include "G4SystemOfUnits.hh"

// Below this density a material counts as vacuum [internal mass density].
inline const G4double kVacuumDensity = 1.e-20 * CLHEP::g / CLHEP::cm3;

inline G4bool G4IsVacuum(const G4Material& material)
{
  return material.GetDensity() < kVacuumDensity;
}
