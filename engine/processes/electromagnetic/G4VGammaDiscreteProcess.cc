/*
 * Photon interaction lengths come from one table per material, held in a vector addressed by
 * material index. FindOrBuildTable is the sole writer; the look-ups accept a slot just when its
 * stored material pointer equals the one asked for, and otherwise answer zero, DBL_MAX or null.
 * BuildPhysicsTable has to run before tracking, since the step proposal goes through MeanFreePath,
 * which reads tables and builds none.
 */
#include "G4VGammaDiscreteProcess.hh"

#include <algorithm>
#include <cfloat>

#include "G4Gamma.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4ProductionCutsTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4TableEnergyTop.hh"
#include "G4Track.hh"
#include "G4VacuumMaterial.hh"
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
  // the geometry's materials only, a vacuum none (a photon crosses it); a table needs no cut,
  // so one already built is kept
  const G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  // The loop runs over couples, so a material shared by two couples is asked for twice; the second
  // call finds the table and returns.
  for (std::size_t c = 0; c < cuts->GetTableSize(); ++c) {
    const G4MaterialCutsCouple* couple = cuts->GetMaterialCutsCouple(static_cast<G4int>(c));
    if (couple != nullptr && couple->IsUsed() && !G4IsVacuum(*couple->GetMaterial()))
      FindOrBuildTable(couple->GetMaterial());
  }
}

void G4VGammaDiscreteProcess::FindOrBuildTable(const G4Material* m) {
  // a worker's copy reads the master's tables and builds none
  if (m == nullptr || fTables.IsCopy()) return;
  std::vector<G4GammaMaterialTable>& tables = fTables.Build();
  // Slots follow the material index, so gaps stay unbuilt: index 5 with three slots grows the
  // vector to six. Growth may move the elements, so the reference below is taken after it.
  if (tables.size() <= m->GetIndex()) tables.resize(m->GetIndex() + 1);
  G4GammaMaterialTable& t = tables[m->GetIndex()];
  // A table is rebuilt when another material now has this index or when the required top energy
  // has risen above the table's. BuildElementData then runs again too, so an override must accept
  // a repeated call for one material.
  if (t.IsBuilt() && t.GetMaterial() == m && t.GetTop() >= G4TableEnergyTop::Get()) return;
  t.Build(m, fPerAtom, TableLowEnergy(), TableHighEnergy(), 100);
  BuildElementData(m);
}

// Counts built slots, as the vector's size would include the gaps between indices.
std::size_t G4VGammaDiscreteProcess::GetNumberOfBuiltTables() const {
  return static_cast<std::size_t>(
      std::count_if(fTables->begin(), fTables->end(),
                    [](const G4GammaMaterialTable& t) { return t.IsBuilt(); }));
}

G4double G4VGammaDiscreteProcess::CrossSectionPerVolume(G4double energy,
                                                        const G4Material* material) const {
  if (material == nullptr || material->GetIndex() >= fTables->size()) return 0.;
  const G4GammaMaterialTable& t = (*fTables)[material->GetIndex()];
  return t.GetMaterial() == material ? t.GetValue(energy) : 0.;
}

// In a worker's copy the build call returns at once, so a material the master has not built gives
// zero.
G4double G4VGammaDiscreteProcess::GetCrossSectionPerVolume(G4double kineticEnergy,
                                                           const G4MaterialCutsCouple* couple) {
  if (couple == nullptr) return 0.;
  // a couple outside the geometry (a query after Initialize) gets its table here; those of the
  // geometry were built at Initialize, so tracking never builds
  FindOrBuildTable(couple->GetMaterial());
  return CrossSectionPerVolume(kineticEnergy, couple->GetMaterial());
}

inline G4double G4VGammaDiscreteProcess::MeanFreePath(const G4Track& track) const {
  // Tested before the material, so a path set for low energies also holds where there is no table.
  if (fBelowTables > 0. && track.GetKineticEnergy() < TableLowEnergy()) return fBelowTables;
  const G4Material* material = track.GetMaterial();
  if (material == nullptr || material->GetIndex() >= fTables->size()) return DBL_MAX;
  const G4GammaMaterialTable& t = (*fTables)[material->GetIndex()];
  return t.GetMaterial() == material ? t.GetMeanFreePath(track.GetKineticEnergy()) : DBL_MAX;
}

G4double G4VGammaDiscreteProcess::GetMeanFreePath(const G4Track& track, G4double,
                                                  G4ForceCondition*) {
  return MeanFreePath(track);
}

G4double G4VGammaDiscreteProcess::PostStepGetPhysicalInteractionLength(const G4Track& track,
                                                                       G4double,
                                                                       G4ForceCondition* condition) {
  // A negative count means a new one must be drawn, before the proposal below is made.
  if (theNumberOfInteractionLengthLeft < 0.) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  return DiscreteProposal(MeanFreePath(track));
}

// Callers must handle null. A random number is drawn just when the table matches, so a failed
// look-up leaves the sequence unchanged.
const G4Element* G4VGammaDiscreteProcess::SelectTargetElement(const G4Material* material,
                                                              G4double energy) const {
  if (material == nullptr || material->GetIndex() >= fTables->size()) return nullptr;
  const G4GammaMaterialTable& t = (*fTables)[material->GetIndex()];
  return t.GetMaterial() == material ? t.SelectElement(energy, G4UniformRand()) : nullptr;
}
