// The targets of the whole-engine tracking validations: a vacuum world 4 m wide, the target filling
// x in [0, 1.8 m] and |y|, |z| < 1.9 m, so that a beam from x = -200 mm sees a half-space; and a
// slab of a given thickness.
#pragma once

#include <string>

#include "G4Box.hh"
#include "G4LogicalVolume.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4SystemOfUnits.hh"
#include "G4VUserDetectorConstruction.hh"

namespace tracking_target {

// A slab filling x in [0, thickness] and |y|, |z| < 1.9 m in the same vacuum world: the foil of a
// transmission measurement.
class Slab : public G4VUserDetectorConstruction {
 public:
  Slab(const std::string& material, G4double thickness)
      : fMaterial(material), fThickness(thickness) {}
  G4VPhysicalVolume* Construct() override {
    G4NistManager* nist = G4NistManager::Instance();
    auto* world = new G4LogicalVolume(new G4Box("World", 2. * m, 2. * m, 2. * m),
                                      nist->FindOrBuildMaterial("G4_Galactic"), "World");
    auto* worldPv = new G4PVPlacement(nullptr, G4ThreeVector(), world, "World", nullptr, false, 0);
    auto* target = new G4LogicalVolume(new G4Box("Target", 0.5 * fThickness, 1.9 * m, 1.9 * m),
                                       nist->FindOrBuildMaterial(fMaterial), "Target");
    new G4PVPlacement(nullptr, G4ThreeVector(0.5 * fThickness, 0., 0.), target, "Target", world,
                      false, 0);
    return worldPv;
  }

 private:
  std::string fMaterial;
  G4double fThickness;  // [mm]
};

// The half-space: a slab 1.8 m thick.
class HalfSpace : public Slab {
 public:
  explicit HalfSpace(const std::string& material) : Slab(material, 1.8 * m) {}
};

}  // namespace tracking_target
