// Range cuts for making secondaries: gamma, e-, e+ and proton (recoil nuclei).
#pragma once

#include <vector>

#include "G4Types.hh"

class G4ParticleDefinition;

enum G4ProductionCutsIndex {
  idxG4GammaCut = 0,
  idxG4ElectronCut,
  idxG4PositronCut,
  idxG4ProtonCut,
  NumberOfG4CutIndex
};

class G4ProductionCuts {
 public:
  G4ProductionCuts();

  void SetProductionCut(G4double cut, G4int index);
  void SetProductionCut(G4double cut, const G4String& particleName);
  void SetProductionCut(G4double cut, const G4ParticleDefinition* particle);
  // All four at once.
  void SetProductionCut(G4double cut);
  G4double GetProductionCut(G4int index) const;
  G4double GetProductionCut(const G4String& particleName) const;
  const std::vector<G4double>& GetProductionCuts() const { return fCuts; }
  // -1 for a particle without a cut.
  static G4int GetIndex(const G4String& particleName);

  G4bool IsModified() const { return fModified; }
  void PhysicsTableUpdated() { fModified = false; }

 private:
  std::vector<G4double> fCuts;  // [mm]
  G4bool fModified = true;
};
