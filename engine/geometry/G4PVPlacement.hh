// A single placement of a logical volume. Rotations are not supported: a non-null rotation is
// refused with a fatal exception. Overlap checking is accepted and done for box daughters.
#pragma once

#include "G4VPhysicalVolume.hh"

class G4PVPlacement : public G4VPhysicalVolume {
 public:
  // Placement in a mother logical volume (null for the world).
  G4PVPlacement(G4RotationMatrix* rotation, const G4ThreeVector& translation,
                G4LogicalVolume* logical, const G4String& name, G4LogicalVolume* motherLogical,
                G4bool many, G4int copyNo, G4bool checkOverlaps = false);
  // Placement in a mother physical volume.
  G4PVPlacement(G4RotationMatrix* rotation, const G4ThreeVector& translation,
                const G4String& name, G4LogicalVolume* logical, G4VPhysicalVolume* mother,
                G4bool many, G4int copyNo, G4bool checkOverlaps = false);

  G4int GetCopyNo() const override { return fCopyNo; }
  G4bool IsMany() const override { return fMany; }
  // True (and a warning) when the volume sticks out of its mother or overlaps a sibling.
  G4bool CheckOverlaps() const;

 private:
  void Place(G4RotationMatrix* rotation, G4LogicalVolume* motherLogical, G4bool checkOverlaps);

  G4bool fMany;
  G4int fCopyNo;
};
