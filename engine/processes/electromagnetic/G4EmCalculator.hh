// Stopping powers, ranges and cross sections computed straight from the models, for any material
// and without a geometry or physics tables. Energies in MeV, lengths in mm (internal units).
#pragma once

#include <cfloat>
#include <map>
#include <memory>

#include "G4EmLossMaterial.hh"
#include "G4Types.hh"

class G4Material;
class G4ParticleDefinition;

class G4EmCalculator {
 public:
  G4EmCalculator();
  ~G4EmCalculator();

  // Electronic plus radiative loss to transfers below cut [MeV/mm]; unrestricted for DBL_MAX;
  // 0 for neutral particles.
  G4double ComputeTotalDEDX(G4double kineticEnergy, const G4ParticleDefinition* particle,
                            const G4Material* material, G4double cut = DBL_MAX);
  G4double ComputeTotalDEDX(G4double kineticEnergy, const G4String& particle,
                            const G4String& material, G4double cut = DBL_MAX);
  G4double ComputeElectronicDEDX(G4double kineticEnergy, const G4ParticleDefinition* particle,
                                 const G4Material* material, G4double cut = DBL_MAX);
  G4double ComputeElectronicDEDX(G4double kineticEnergy, const G4String& particle,
                                 const G4String& material, G4double cut = DBL_MAX);
  // Loss of one process ("eIoni", "hIoni", "ionIoni", "eBrem") below cut.
  G4double ComputeDEDX(G4double kineticEnergy, const G4ParticleDefinition* particle,
                       const G4String& processName, const G4Material* material,
                       G4double cut = DBL_MAX);
  G4double ComputeDEDX(G4double kineticEnergy, const G4String& particle,
                       const G4String& processName, const G4String& material,
                       G4double cut = DBL_MAX);
  // Continuous-slowing-down range from the unrestricted total loss [mm].
  G4double GetCSDARange(G4double kineticEnergy, const G4ParticleDefinition* particle,
                        const G4Material* material);
  // Macroscopic cross section of a discrete process [1/mm]; for eIoni/hIoni/ionIoni and eBrem,
  // secondaries above cut.
  G4double ComputeCrossSectionPerVolume(G4double kineticEnergy,
                                        const G4ParticleDefinition* particle,
                                        const G4String& processName, const G4Material* material,
                                        G4double cut = 0.);
  G4double ComputeCrossSectionPerVolume(G4double kineticEnergy, const G4String& particle,
                                        const G4String& processName, const G4String& material,
                                        G4double cut = 0.);
  // 1 / cross section per volume [mm]; DBL_MAX where the process does not act.
  G4double ComputeMeanFreePath(G4double kineticEnergy, const G4ParticleDefinition* particle,
                               const G4String& processName, const G4Material* material,
                               G4double cut = 0.);
  G4double ComputeMeanFreePath(G4double kineticEnergy, const G4String& particle,
                               const G4String& processName, const G4String& material,
                               G4double cut = 0.);

 private:
  const G4EmLossMaterial& LossMaterial(const G4Material* material);
  static const G4ParticleDefinition* FindParticle(const G4String& name);
  static const G4Material* FindMaterial(const G4String& name);

  std::map<const G4Material*, G4EmLossMaterial> fMaterials;
};
