#include "G4ProductionCutsTable.hh"

#include <functional>
#include <set>

#include "G4Electron.hh"
#include "G4Gamma.hh"
#include "G4LogicalVolume.hh"
#include "G4Material.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4VPhysicalVolume.hh"
#include "G4ios.hh"

G4ProductionCutsTable* G4ProductionCutsTable::GetProductionCutsTable() {
  static G4ProductionCutsTable instance;
  return &instance;
}

G4ProductionCutsTable::G4ProductionCutsTable() {
  fConverters[idxG4GammaCut] = std::make_unique<G4RToEConvForGamma>();
  fConverters[idxG4ElectronCut] = std::make_unique<G4RToEConvForElectron>();
  fConverters[idxG4PositronCut] = std::make_unique<G4RToEConvForPositron>();
  fConverters[idxG4ProtonCut] = std::make_unique<G4RToEConvForProton>();
}

void G4ProductionCutsTable::ComputeThresholds(G4MaterialCutsCouple* couple) {
  const std::size_t index = static_cast<std::size_t>(couple->GetIndex());
  for (int c = 0; c < NumberOfG4CutIndex; ++c) {
    if (fEnergyCuts[c].size() <= index) {
      fEnergyCuts[c].resize(index + 1, 0.0);
      fRangeCuts[c].resize(index + 1, 0.0);
    }
    const G4double range = couple->GetProductionCuts()->GetProductionCut(c);
    fRangeCuts[c][index] = range;
    fEnergyCuts[c][index] = fConverters[c]->Convert(range, couple->GetMaterial());
  }
  couple->SetRecalcNeeded(true);
}

const G4MaterialCutsCouple* G4ProductionCutsTable::FindOrBuildCouple(const G4Material* material) {
  for (auto& couple : fCouples) {
    if (couple->GetMaterial() == material) return couple.get();
  }
  auto couple = std::make_unique<G4MaterialCutsCouple>(material, &fDefaultCuts);
  couple->SetIndex(static_cast<G4int>(fCouples.size()));
  ComputeThresholds(couple.get());
  fCouples.push_back(std::move(couple));
  return fCouples.back().get();
}

void G4ProductionCutsTable::UpdateCoupleTable(G4VPhysicalVolume* world) {
  for (auto& couple : fCouples) couple->SetUseFlag(false);
  if (world == nullptr) return;
  std::set<const G4LogicalVolume*> seen;
  std::function<void(G4LogicalVolume*)> visit = [&](G4LogicalVolume* logical) {
    if (!seen.insert(logical).second) return;
    auto* couple = const_cast<G4MaterialCutsCouple*>(FindOrBuildCouple(logical->GetMaterial()));
    couple->SetUseFlag(true);
    logical->SetMaterialCutsCouple(couple);
    for (std::size_t i = 0; i < logical->GetNoDaughters(); ++i) {
      visit(logical->GetDaughter(i)->GetLogicalVolume());
    }
  };
  visit(world->GetLogicalVolume());
  // Cuts changed since the tables were built: every couple's thresholds are redone.
  for (auto& couple : fCouples) {
    const std::size_t index = static_cast<std::size_t>(couple->GetIndex());
    G4bool changed = false;
    for (int c = 0; c < NumberOfG4CutIndex; ++c) {
      if (fRangeCuts[c][index] != couple->GetProductionCuts()->GetProductionCut(c)) changed = true;
    }
    if (changed) ComputeThresholds(couple.get());
  }
  if (fVerbose > 0) DumpCouples();
}

void G4ProductionCutsTable::PhysicsTableUpdated() {
  for (auto& couple : fCouples) couple->PhysicsTableUpdated();
  fDefaultCuts.PhysicsTableUpdated();
}

const G4MaterialCutsCouple* G4ProductionCutsTable::GetMaterialCutsCouple(G4int index) const {
  if (index < 0 || index >= static_cast<G4int>(fCouples.size())) return nullptr;
  return fCouples[static_cast<std::size_t>(index)].get();
}

const G4MaterialCutsCouple* G4ProductionCutsTable::GetMaterialCutsCouple(
    const G4Material* material) const {
  for (const auto& couple : fCouples) {
    if (couple->GetMaterial() == material) return couple.get();
  }
  return nullptr;
}

const std::vector<G4double>* G4ProductionCutsTable::GetEnergyCutsVector(
    std::size_t cutIndex) const {
  return cutIndex < NumberOfG4CutIndex ? &fEnergyCuts[cutIndex] : nullptr;
}

const std::vector<G4double>* G4ProductionCutsTable::GetRangeCutsVector(
    std::size_t cutIndex) const {
  return cutIndex < NumberOfG4CutIndex ? &fRangeCuts[cutIndex] : nullptr;
}

G4double G4ProductionCutsTable::GetEnergyCut(const G4MaterialCutsCouple* couple,
                                             std::size_t cutIndex) const {
  if (couple == nullptr || cutIndex >= NumberOfG4CutIndex) return 0.0;
  return fEnergyCuts[cutIndex].at(static_cast<std::size_t>(couple->GetIndex()));
}

G4double G4ProductionCutsTable::ConvertRangeToEnergy(const G4ParticleDefinition* particle,
                                                     const G4Material* material,
                                                     G4double range) {
  const G4int index = particle ? G4ProductionCuts::GetIndex(particle->GetParticleName()) : -1;
  if (index < 0) return -1.0;
  return fConverters[index]->Convert(range, material);
}

void G4ProductionCutsTable::SetEnergyRange(G4double lowEdge, G4double highEdge) {
  G4VRangeToEnergyConverter::SetEnergyRange(lowEdge, highEdge);
}

G4double G4ProductionCutsTable::GetLowEdgeEnergy() const {
  return G4VRangeToEnergyConverter::GetLowEdgeEnergy();
}

G4double G4ProductionCutsTable::GetHighEdgeEnergy() const {
  return G4VRangeToEnergyConverter::GetHighEdgeEnergy();
}

void G4ProductionCutsTable::DumpCouples() const {
  G4cout << "\nProduction thresholds (range cut -> energy):";
  for (const auto& couple : fCouples) {
    const std::size_t i = static_cast<std::size_t>(couple->GetIndex());
    G4cout << "\n  couple " << i << ": " << couple->GetMaterial()->GetName()
           << (couple->IsUsed() ? "" : " (not in the geometry)") << "\n    gamma "
           << fEnergyCuts[idxG4GammaCut][i] / keV << " keV, e- "
           << fEnergyCuts[idxG4ElectronCut][i] / keV << " keV, e+ "
           << fEnergyCuts[idxG4PositronCut][i] / keV << " keV, proton "
           << fEnergyCuts[idxG4ProtonCut][i] / keV << " keV  (cut "
           << fRangeCuts[idxG4GammaCut][i] / mm << " mm)";
  }
  G4cout << G4endl;
}
