// Compiled-in Sternheimer density-effect fits of the elemental materials (see
// G4DensityEffectData.cc for the source).
#pragma once

#include "G4Types.hh"

namespace orvel::density {

struct DensityEffectRecord {
  G4double plasmaEnergy;  // [eV]
  G4double cbar;          // -C
  G4double x0;
  G4double x1;
  G4double a;
  G4double m;
  G4double delta0;
  G4double meanExcitationEnergy;  // [eV], the I the fit was made with
};

// Null when the element has no fit.
const DensityEffectRecord* GetElementRecord(G4int Z);

}  // namespace orvel::density
