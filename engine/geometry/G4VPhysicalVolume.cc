#include "G4VPhysicalVolume.hh"

#include <algorithm>

#include "G4Exception.hh"
#include "G4LogicalVolume.hh"

G4VPhysicalVolume::G4VPhysicalVolume(G4RotationMatrix*, const G4ThreeVector& translation,
                                     const G4String& name, G4LogicalVolume* logical,
                                     G4VPhysicalVolume* mother)
    : fTranslation(translation), fName(name), fLogical(logical) {
  if (logical == nullptr) {
    G4Exception("G4VPhysicalVolume::G4VPhysicalVolume", "GEOM301", FatalErrorInArgument,
                ("physical volume \"" + name + "\" has no logical volume").c_str());
  }
  if (mother != nullptr) fMotherLogical = mother->GetLogicalVolume();
  G4PhysicalVolumeStore::GetInstance()->push_back(this);
}

G4VPhysicalVolume::~G4VPhysicalVolume() {
  if (fMotherLogical != nullptr) fMotherLogical->RemoveDaughter(this);
  auto* store = G4PhysicalVolumeStore::GetInstance();
  store->erase(std::remove(store->begin(), store->end(), this), store->end());
}

G4PhysicalVolumeStore* G4PhysicalVolumeStore::GetInstance() {
  static auto* store = new G4PhysicalVolumeStore();
  return store;
}

void G4PhysicalVolumeStore::Clean() {
  auto* store = GetInstance();
  while (!store->empty()) delete store->back();
}

G4VPhysicalVolume* G4PhysicalVolumeStore::GetVolume(const G4String& name, G4bool verbose) const {
  for (auto* volume : *this) {
    if (volume->GetName() == name) return volume;
  }
  if (verbose) {
    G4Exception("G4PhysicalVolumeStore::GetVolume", "GEOM302", JustWarning,
                ("no physical volume named \"" + name + "\"").c_str());
  }
  return nullptr;
}
