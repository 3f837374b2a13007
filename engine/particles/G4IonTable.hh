// Nuclei by (Z, A): the light ions with their own definitions (proton, deuteron, triton, He3,
// alpha) and, for everything heavier, a definition made on first request and kept in the particle
// table, named as the toolkit names ground-state ions ("C12", "Pb208").
#pragma once

#include "G4ParticleDefinition.hh"

class G4IonTable {
 public:
  // Z >= 1, A >= Z; returns null (with a warning) for an impossible nucleus.
  // excitationEnergy > 0 gives the excited state, named "C12[4438.910]" (keV).
  G4ParticleDefinition* GetIon(G4int Z, G4int A, G4double excitationEnergy = 0.0);
  G4ParticleDefinition* FindIon(G4int Z, G4int A, G4double excitationEnergy = 0.0) const;

  static G4String GetIonName(G4int Z, G4int A, G4double excitationEnergy = 0.0);
  // Nuclear (not atomic) mass [MeV] from the Bethe-Weizsaecker formula, exact for the light ions.
  static G4double GetNucleusMass(G4int Z, G4int A, G4double excitationEnergy = 0.0);
  static G4int GetNucleusEncoding(G4int Z, G4int A, G4double excitationEnergy = 0.0);
  static G4bool IsIon(const G4ParticleDefinition* definition);
};
