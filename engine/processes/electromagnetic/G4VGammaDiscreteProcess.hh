// Common part of the photon processes: a macroscopic cross-section table per material, built at
// initialisation for the geometry's materials, read while tracking, and the target-atom choice.
// A subclass gives the cross section per atom and the final state.
#pragma once

#include <vector>

#include "G4GammaMaterialTable.hh"
#include "G4SharedTables.hh"
#include "G4VDiscreteProcess.hh"

class G4Element;
class G4Material;

class G4VGammaDiscreteProcess : public G4VDiscreteProcess {
 public:
  G4VGammaDiscreteProcess(const G4String& name, G4int subType,
                          G4GammaMaterialTable::PerAtomFunction perAtom);

  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  void BuildPhysicsTable(const G4ParticleDefinition& particle) override;
  G4bool CanBuildTablesConcurrently() const override { return true; }
  G4double GetCrossSectionPerVolume(G4double kineticEnergy,
                                    const G4MaterialCutsCouple* couple) override;
  // The same for a material directly [1/mm]; zero if its table was not built.
  G4double CrossSectionPerVolume(G4double energy, const G4Material* material) const;
  // Material tables built so far (those of the geometry's couples, and of any couple queried).
  std::size_t GetNumberOfBuiltTables() const;

  // Table grid: 1 keV to 100 TeV, 100 points per decade (resolves absorption edges to 2.3%).
  static G4double TableLowEnergy();
  static G4double TableHighEnergy();

  // The helper base's proposal with the table's mean free path read in line (no further call).
  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) final;

 protected:
  G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                           G4ForceCondition* condition) final;
  // A process that ends a photon below the tables where it is (absorption) gives the mean free
  // path it has there [mm].
  void SetMeanFreePathBelowTables(G4double mfp) { fBelowTables = mfp; }
  const G4Element* SelectTargetElement(const G4Material* material, G4double energy) const;
  // Builds what a subclass keeps per element (sampling tables); called from BuildPhysicsTable.
  virtual void BuildElementData(const G4Material*) {}

 private:
  // Builds the material's table (and element data) unless it exists.
  void FindOrBuildTable(const G4Material* material);
  G4double MeanFreePath(const G4Track& track) const;

  G4GammaMaterialTable::PerAtomFunction fPerAtom;
  G4double fBelowTables = 0.;  // [mm]; zero: the tables' answer below them (none)
  G4SharedTables<std::vector<G4GammaMaterialTable>> fTables;  // by material index
};
