#include "G4VGammaDiscreteProcess.hh"

#include <cfloat>

#include "G4Gamma.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "Randomize.hh"

G4VGammaDiscreteProcess::G4VGammaDiscreteProcess(const G4String& name, G4int subType,
                                                 G4GammaMaterialTable::PerAtomFunction perAtom)
    : G4VDiscreteProcess(name, fElectromagnetic), fPerAtom(perAtom) {
  SetProcessSubType(subType);
  pParticleChange = &aParticleChange;
}

G4double G4VGammaDiscreteProcess::TableLowEnergy() { return 1. * keV; }
G4double G4VGammaDiscreteProcess::TableHighEnergy() { return 100. * TeV; }

G4bool G4VGammaDiscreteProcess::IsApplicable(const G4ParticleDefinition& particle) {
  return &particle == G4Gamma::Definition();
}

void G4VGammaDiscreteProcess::BuildPhysicsTable(const G4ParticleDefinition&) {
  // every material defined so far: the photon tables are cheap and need no cut
  const G4MaterialTable* materials = G4Material::GetMaterialTable();
  if (fTables.size() < materials->size()) fTables.resize(materials->size());
  for (const G4Material* m : *materials) {
    G4GammaMaterialTable& t = fTables[m->GetIndex()];
    if (t.IsBuilt() && t.GetMaterial() == m) continue;
    t.Build(m, fPerAtom, TableLowEnergy(), TableHighEnergy(), 100);
    BuildElementData(m);
  }
}

G4double G4VGammaDiscreteProcess::CrossSectionPerVolume(G4double energy,
                                                        const G4Material* material) const {
  if (material == nullptr || material->GetIndex() >= fTables.size()) return 0.;
  return fTables[material->GetIndex()].GetValue(energy);
}

G4double G4VGammaDiscreteProcess::GetCrossSectionPerVolume(G4double kineticEnergy,
                                                           const G4MaterialCutsCouple* couple) {
  return couple ? CrossSectionPerVolume(kineticEnergy, couple->GetMaterial()) : 0.;
}

G4double G4VGammaDiscreteProcess::GetMeanFreePath(const G4Track& track, G4double,
                                                  G4ForceCondition*) {
  const G4double sigma = CrossSectionPerVolume(track.GetKineticEnergy(), track.GetMaterial());
  return sigma > 0. ? 1. / sigma : DBL_MAX;
}

const G4Element* G4VGammaDiscreteProcess::SelectTargetElement(const G4Material* material,
                                                              G4double energy) const {
  if (material == nullptr || material->GetIndex() >= fTables.size()) return nullptr;
  return fTables[material->GetIndex()].SelectElement(energy, G4UniformRand());
}
