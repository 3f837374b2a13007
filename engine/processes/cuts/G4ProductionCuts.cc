#include "G4ProductionCuts.hh"


#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4SystemOfUnits.hh"

G4ProductionCuts::G4ProductionCuts() : fCuts(NumberOfG4CutIndex, 0.7 * mm) {}

G4int G4ProductionCuts::GetIndex(const G4String& name) {
  if (name == "gamma") return idxG4GammaCut;
  if (name == "e-") return idxG4ElectronCut;
  if (name == "e+") return idxG4PositronCut;
  if (name == "proton") return idxG4ProtonCut;
  return -1;
}

void G4ProductionCuts::SetProductionCut(G4double cut, G4int index) {
  if (index < 0 || index >= NumberOfG4CutIndex) return;
  if (fCuts[static_cast<std::size_t>(index)] != cut) fModified = true;
  fCuts[static_cast<std::size_t>(index)] = cut;
}

void G4ProductionCuts::SetProductionCut(G4double cut, const G4String& particleName) {
  SetProductionCut(cut, GetIndex(particleName));
}

void G4ProductionCuts::SetProductionCut(G4double cut, const G4ParticleDefinition* particle) {
  if (particle != nullptr) SetProductionCut(cut, particle->GetParticleName());
}

void G4ProductionCuts::SetProductionCut(G4double cut) {
  for (G4int i = 0; i < NumberOfG4CutIndex; ++i) SetProductionCut(cut, i);
}

G4double G4ProductionCuts::GetProductionCut(G4int index) const {
  if (index < 0 || index >= NumberOfG4CutIndex) return 0.0;
  return fCuts[static_cast<std::size_t>(index)];
}

G4double G4ProductionCuts::GetProductionCut(const G4String& particleName) const {
  return GetProductionCut(GetIndex(particleName));
}

G4MaterialCutsCouple::G4MaterialCutsCouple(const G4Material* material, G4ProductionCuts* cuts)
    : fMaterial(material), fCuts(cuts) {}
