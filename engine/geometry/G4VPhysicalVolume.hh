// A logical volume placed in a mother at a translation (no rotation in this engine).
// Registered in G4PhysicalVolumeStore, which owns it.
#pragma once

#include <vector>

#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4LogicalVolume;
namespace CLHEP {
class HepRotation;
}
using G4RotationMatrix = CLHEP::HepRotation;

class G4VPhysicalVolume {
 public:
  G4VPhysicalVolume(G4RotationMatrix* rotation, const G4ThreeVector& translation,
                    const G4String& name, G4LogicalVolume* logical, G4VPhysicalVolume* mother);
  virtual ~G4VPhysicalVolume();
  G4VPhysicalVolume(const G4VPhysicalVolume&) = delete;
  G4VPhysicalVolume& operator=(const G4VPhysicalVolume&) = delete;

  const G4String& GetName() const { return fName; }
  void SetName(const G4String& name) { fName = name; }
  G4LogicalVolume* GetLogicalVolume() const { return fLogical; }
  G4LogicalVolume* GetMotherLogical() const { return fMotherLogical; }
  void SetMotherLogical(G4LogicalVolume* mother) { fMotherLogical = mother; }
  // Position of the volume's origin in the mother's frame.
  const G4ThreeVector& GetTranslation() const { return fTranslation; }
  const G4ThreeVector& GetObjectTranslation() const { return fTranslation; }
  void SetTranslation(const G4ThreeVector& t) { fTranslation = t; }
  const G4RotationMatrix* GetRotation() const { return nullptr; }
  virtual G4int GetCopyNo() const = 0;
  virtual G4bool IsMany() const = 0;

 private:
  G4ThreeVector fTranslation;
  G4String fName;
  G4LogicalVolume* fLogical;
  G4LogicalVolume* fMotherLogical = nullptr;
};

class G4PhysicalVolumeStore : public std::vector<G4VPhysicalVolume*> {
 public:
  static G4PhysicalVolumeStore* GetInstance();
  static void Clean();
  G4VPhysicalVolume* GetVolume(const G4String& name, G4bool verbose = true) const;

 private:
  G4PhysicalVolumeStore() = default;
};
