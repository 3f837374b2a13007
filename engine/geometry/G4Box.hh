// A box centred on the origin of its frame, given by its half-lengths along x, y and z.
#pragma once

#include <memory>

#include "G4VSolid.hh"

class G4Box : public G4VSolid {
 public:
  // Half-lengths must exceed twice the surface tolerance; smaller ones are refused with a
  // fatal exception naming the box.
  G4Box(const G4String& name, G4double pX, G4double pY, G4double pZ);
  ~G4Box() override;

  G4double GetXHalfLength() const { return fDx; }
  G4double GetYHalfLength() const { return fDy; }
  G4double GetZHalfLength() const { return fDz; }
  void SetXHalfLength(G4double dx);
  void SetYHalfLength(G4double dy);
  void SetZHalfLength(G4double dz);

  EInside Inside(const G4ThreeVector& p) const override;
  G4ThreeVector SurfaceNormal(const G4ThreeVector& p) const override;
  G4double DistanceToIn(const G4ThreeVector& p, const G4ThreeVector& v) const override;
  G4double DistanceToIn(const G4ThreeVector& p) const override;
  G4double DistanceToOut(const G4ThreeVector& p, const G4ThreeVector& v,
                         const G4bool calcNorm = false, G4bool* validNorm = nullptr,
                         G4ThreeVector* n = nullptr) const override;
  G4double DistanceToOut(const G4ThreeVector& p) const override;

  G4double GetCubicVolume() const override { return 8.0 * fDx * fDy * fDz; }
  G4double GetSurfaceArea() const override {
    return 8.0 * (fDx * fDy + fDy * fDz + fDz * fDx);
  }
  G4String GetEntityType() const override { return "G4Box"; }
  G4Polyhedron* GetPolyhedron() const override;

 private:
  void CheckHalfLength(G4double value, const char* axis) const;
  void ResetPolyhedron() const;

  G4double fDx, fDy, fDz;  // half-lengths [mm]
  mutable G4Polyhedron* fPolyhedron = nullptr;
};
