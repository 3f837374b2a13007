#pragma once

class G4VPhysicalVolume;

// The user's geometry: Construct returns the world volume.
class G4VUserDetectorConstruction {
 public:
  virtual ~G4VUserDetectorConstruction() = default;
  virtual G4VPhysicalVolume* Construct() = 0;
  virtual void ConstructSDandField() {}
};
