// A solid filled with a material, with the volumes placed inside it. Registered in
// G4LogicalVolumeStore, which owns it.
#pragma once

#include <vector>

#include "G4Types.hh"

class G4VSolid;
class G4Material;
class G4MaterialCutsCouple;
class G4VPhysicalVolume;
class G4FieldManager;
class G4VSensitiveDetector;
class G4UserLimits;

class G4LogicalVolume {
 public:
  // Field manager, sensitive detector and user limits are accepted for the usual signature;
  // the engine has no fields, detectors or user limits.
  G4LogicalVolume(G4VSolid* solid, G4Material* material, const G4String& name,
                  G4FieldManager* fieldManager = nullptr,
                  G4VSensitiveDetector* sensitiveDetector = nullptr,
                  G4UserLimits* userLimits = nullptr, G4bool optimise = true);
  ~G4LogicalVolume();
  G4LogicalVolume(const G4LogicalVolume&) = delete;
  G4LogicalVolume& operator=(const G4LogicalVolume&) = delete;

  const G4String& GetName() const { return fName; }
  void SetName(const G4String& name) { fName = name; }
  G4VSolid* GetSolid() const { return fSolid; }
  void SetSolid(G4VSolid* solid) { fSolid = solid; }
  G4Material* GetMaterial() const { return fMaterial; }
  void SetMaterial(G4Material* material) { fMaterial = material; }
  const G4MaterialCutsCouple* GetMaterialCutsCouple() const { return fCouple; }
  void SetMaterialCutsCouple(const G4MaterialCutsCouple* couple) { fCouple = couple; }

  std::size_t GetNoDaughters() const { return fDaughters.size(); }
  G4VPhysicalVolume* GetDaughter(std::size_t i) const { return fDaughters.at(i); }
  void AddDaughter(G4VPhysicalVolume* daughter);
  void RemoveDaughter(const G4VPhysicalVolume* daughter);
  G4bool IsDaughter(const G4VPhysicalVolume* volume) const;

 private:
  G4VSolid* fSolid;
  G4Material* fMaterial;
  G4String fName;
  const G4MaterialCutsCouple* fCouple = nullptr;
  std::vector<G4VPhysicalVolume*> fDaughters;
};

class G4LogicalVolumeStore : public std::vector<G4LogicalVolume*> {
 public:
  static G4LogicalVolumeStore* GetInstance();
  static void Clean();
  G4LogicalVolume* GetVolume(const G4String& name, G4bool verbose = true) const;

 private:
  G4LogicalVolumeStore() = default;
};
