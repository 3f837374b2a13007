#include "G4PVPlacement.hh"

#include <algorithm>
#include <cmath>

#include "G4Box.hh"
#include "G4Exception.hh"
#include "G4LogicalVolume.hh"

G4PVPlacement::G4PVPlacement(G4RotationMatrix* rotation, const G4ThreeVector& translation,
                             G4LogicalVolume* logical, const G4String& name,
                             G4LogicalVolume* motherLogical, G4bool many, G4int copyNo,
                             G4bool checkOverlaps)
    : G4VPhysicalVolume(rotation, translation, name, logical, nullptr),
      fMany(many),
      fCopyNo(copyNo) {
  Place(rotation, motherLogical, checkOverlaps);
}

G4PVPlacement::G4PVPlacement(G4RotationMatrix* rotation, const G4ThreeVector& translation,
                             const G4String& name, G4LogicalVolume* logical,
                             G4VPhysicalVolume* mother, G4bool many, G4int copyNo,
                             G4bool checkOverlaps)
    : G4VPhysicalVolume(rotation, translation, name, logical, nullptr),
      fMany(many),
      fCopyNo(copyNo) {
  Place(rotation, mother ? mother->GetLogicalVolume() : nullptr, checkOverlaps);
}

void G4PVPlacement::Place(G4RotationMatrix* rotation, G4LogicalVolume* motherLogical,
                          G4bool checkOverlaps) {
  if (rotation != nullptr) {
    G4Exception("G4PVPlacement::G4PVPlacement", "GEOM401", FatalErrorInArgument,
                ("volume \"" + GetName() + "\": rotated placements are not supported").c_str());
  }
  if (motherLogical == GetLogicalVolume()) {
    G4Exception("G4PVPlacement::G4PVPlacement", "GEOM402", FatalErrorInArgument,
                ("volume \"" + GetName() + "\" cannot be placed inside itself").c_str());
  }
  SetMotherLogical(motherLogical);
  if (motherLogical != nullptr) motherLogical->AddDaughter(this);
  if (checkOverlaps) CheckOverlaps();
}

namespace {
// Axis-aligned extent of a box placed at t; false for other solids.
G4bool BoxExtent(const G4VPhysicalVolume* volume, const G4ThreeVector& t, G4ThreeVector& lo,
                 G4ThreeVector& hi) {
  const auto* box = dynamic_cast<const G4Box*>(volume->GetLogicalVolume()->GetSolid());
  if (box == nullptr) return false;
  const G4ThreeVector half(box->GetXHalfLength(), box->GetYHalfLength(), box->GetZHalfLength());
  lo = t - half;
  hi = t + half;
  return true;
}
}  // namespace

G4bool G4PVPlacement::CheckOverlaps() const {
  G4LogicalVolume* mother = GetMotherLogical();
  if (mother == nullptr) return false;
  G4ThreeVector lo, hi;
  if (!BoxExtent(this, GetTranslation(), lo, hi)) return false;
  const auto* motherBox = dynamic_cast<const G4Box*>(mother->GetSolid());
  G4bool overlap = false;
  const G4double tol = 1.0e-9;
  if (motherBox != nullptr) {
    if (lo.x() < -motherBox->GetXHalfLength() - tol || hi.x() > motherBox->GetXHalfLength() + tol ||
        lo.y() < -motherBox->GetYHalfLength() - tol || hi.y() > motherBox->GetYHalfLength() + tol ||
        lo.z() < -motherBox->GetZHalfLength() - tol || hi.z() > motherBox->GetZHalfLength() + tol) {
      G4Exception("G4PVPlacement::CheckOverlaps", "GEOM403", JustWarning,
                  ("volume \"" + GetName() + "\" sticks out of its mother \"" + mother->GetName() +
                   "\"")
                      .c_str());
      overlap = true;
    }
  }
  for (std::size_t i = 0; i < mother->GetNoDaughters(); ++i) {
    const G4VPhysicalVolume* sibling = mother->GetDaughter(i);
    if (sibling == this) continue;
    G4ThreeVector slo, shi;
    if (!BoxExtent(sibling, sibling->GetTranslation(), slo, shi)) continue;
    if (lo.x() < shi.x() - tol && slo.x() < hi.x() - tol && lo.y() < shi.y() - tol &&
        slo.y() < hi.y() - tol && lo.z() < shi.z() - tol && slo.z() < hi.z() - tol) {
      G4Exception("G4PVPlacement::CheckOverlaps", "GEOM404", JustWarning,
                  ("volume \"" + GetName() + "\" overlaps \"" + sibling->GetName() + "\"").c_str());
      overlap = true;
    }
  }
  return overlap;
}
