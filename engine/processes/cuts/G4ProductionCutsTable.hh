// The material-cuts couples of the current geometry and their energy thresholds. The run manager
// updates it at Initialize: a couple is made for every material placed in the world (one set of
// default cuts, 0.7 mm unless the physics list says otherwise), kept when it already exists, and
// flagged IsRecalcNeeded() only when it is new or its cuts changed, so physics tables are rebuilt
// only for what changed.
#pragma once

#include <memory>
#include <vector>

#include "G4MaterialCutsCouple.hh"
#include "G4ProductionCuts.hh"
#include "G4Types.hh"
#include "G4VRangeToEnergyConverter.hh"

class G4Material;
class G4ParticleDefinition;
class G4VPhysicalVolume;

class G4ProductionCutsTable {
 public:
  static G4ProductionCutsTable* GetProductionCutsTable();

  // Make or reuse couples for every logical volume under the world, assign them to the volumes,
  // mark the used ones and compute the thresholds of new or changed couples.
  void UpdateCoupleTable(G4VPhysicalVolume* world);
  // After the physics tables were built: clears the recalculation flags.
  void PhysicsTableUpdated();

  std::size_t GetTableSize() const { return fCouples.size(); }
  const G4MaterialCutsCouple* GetMaterialCutsCouple(G4int index) const;
  // The couple of a material with the default cuts; null if none exists.
  const G4MaterialCutsCouple* GetMaterialCutsCouple(const G4Material* material) const;
  // Makes the couple (thresholds included) if it does not exist yet; for tools that need
  // thresholds of a material outside the geometry.
  const G4MaterialCutsCouple* FindOrBuildCouple(const G4Material* material);

  // Thresholds per couple index [MeV]; index 0 gamma, 1 e-, 2 e+, 3 proton.
  const std::vector<G4double>* GetEnergyCutsVector(std::size_t cutIndex) const;
  const std::vector<G4double>* GetRangeCutsVector(std::size_t cutIndex) const;
  G4double GetEnergyCut(const G4MaterialCutsCouple* couple, std::size_t cutIndex) const;

  G4double ConvertRangeToEnergy(const G4ParticleDefinition* particle, const G4Material* material,
                                G4double range);

  G4ProductionCuts* GetDefaultProductionCuts() { return &fDefaultCuts; }
  void SetEnergyRange(G4double lowEdge, G4double highEdge);
  G4double GetLowEdgeEnergy() const;
  G4double GetHighEdgeEnergy() const;
  void SetVerboseLevel(G4int level) { fVerbose = level; }
  void DumpCouples() const;

 private:
  G4ProductionCutsTable();
  void ComputeThresholds(G4MaterialCutsCouple* couple);

  G4ProductionCuts fDefaultCuts;
  std::vector<std::unique_ptr<G4MaterialCutsCouple>> fCouples;
  std::vector<G4double> fEnergyCuts[NumberOfG4CutIndex];
  std::vector<G4double> fRangeCuts[NumberOfG4CutIndex];
  std::unique_ptr<G4VRangeToEnergyConverter> fConverters[NumberOfG4CutIndex];
  std::vector<G4double> fCutsInUse;
  G4int fVerbose = 0;
};
