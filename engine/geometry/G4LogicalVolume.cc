#include "G4LogicalVolume.hh"

#include <algorithm>

#include "G4Exception.hh"
#include "G4VPhysicalVolume.hh"

G4LogicalVolume::G4LogicalVolume(G4VSolid* solid, G4Material* material, const G4String& name,
                                 G4FieldManager*, G4VSensitiveDetector*, G4UserLimits*, G4bool)
    : fSolid(solid), fMaterial(material), fName(name) {
  if (solid == nullptr) {
    G4Exception("G4LogicalVolume::G4LogicalVolume", "GEOM201", FatalErrorInArgument,
                ("logical volume \"" + name + "\" has no solid").c_str());
  }
  if (material == nullptr) {
    G4Exception("G4LogicalVolume::G4LogicalVolume", "GEOM202", FatalErrorInArgument,
                ("logical volume \"" + name + "\" has no material").c_str());
  }
  G4LogicalVolumeStore::GetInstance()->push_back(this);
}

G4LogicalVolume::~G4LogicalVolume() {
  auto* store = G4LogicalVolumeStore::GetInstance();
  store->erase(std::remove(store->begin(), store->end(), this), store->end());
}

void G4LogicalVolume::AddDaughter(G4VPhysicalVolume* daughter) {
  fDaughters.push_back(daughter);
}

void G4LogicalVolume::RemoveDaughter(const G4VPhysicalVolume* daughter) {
  fDaughters.erase(std::remove(fDaughters.begin(), fDaughters.end(), daughter), fDaughters.end());
}

G4bool G4LogicalVolume::IsDaughter(const G4VPhysicalVolume* volume) const {
  return std::find(fDaughters.begin(), fDaughters.end(), volume) != fDaughters.end();
}

G4LogicalVolumeStore* G4LogicalVolumeStore::GetInstance() {
  static auto* store = new G4LogicalVolumeStore();
  return store;
}

void G4LogicalVolumeStore::Clean() {
  auto* store = GetInstance();
  while (!store->empty()) delete store->back();
}

G4LogicalVolume* G4LogicalVolumeStore::GetVolume(const G4String& name, G4bool verbose) const {
  for (auto* volume : *this) {
    if (volume->GetName() == name) return volume;
  }
  if (verbose) {
    G4Exception("G4LogicalVolumeStore::GetVolume", "GEOM203", JustWarning,
                ("no logical volume named \"" + name + "\"").c_str());
  }
  return nullptr;
}
