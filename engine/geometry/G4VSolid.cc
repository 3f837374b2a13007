#include "G4VSolid.hh"

#include <algorithm>

#include "G4Exception.hh"

G4VSolid::G4VSolid(const G4String& name) : fName(name) {
  G4SolidStore::GetInstance()->push_back(this);
}

G4VSolid::~G4VSolid() {
  auto* store = G4SolidStore::GetInstance();
  store->erase(std::remove(store->begin(), store->end(), this), store->end());
}

G4SolidStore* G4SolidStore::GetInstance() {
  // Never destroyed: the application's solids live for the whole process.
  static auto* store = new G4SolidStore();
  return store;
}

void G4SolidStore::Clean() {
  auto* store = GetInstance();
  while (!store->empty()) delete store->back();
}

G4VSolid* G4SolidStore::GetSolid(const G4String& name, G4bool verbose) const {
  for (auto* solid : *this) {
    if (solid->GetName() == name) return solid;
  }
  if (verbose) {
    G4Exception("G4SolidStore::GetSolid", "GEOM001", JustWarning,
                ("no solid named \"" + name + "\"").c_str());
  }
  return nullptr;
}
