// A shape in its own frame: point classification, distances to its surface along a direction and
// isotropic (safety) distances, the outward normal, and a polyhedron for drawing. Every solid is
// registered in G4SolidStore, which owns it.
#pragma once

#include <vector>

#include "G4ThreeVector.hh"
#include "G4Types.hh"
#include "geomdefs.hh"

class G4Polyhedron;

class G4VSolid {
 public:
  explicit G4VSolid(const G4String& name);
  virtual ~G4VSolid();
  G4VSolid(const G4VSolid&) = delete;
  G4VSolid& operator=(const G4VSolid&) = delete;

  const G4String& GetName() const { return fName; }
  void SetName(const G4String& name) { fName = name; }

  virtual EInside Inside(const G4ThreeVector& p) const = 0;
  virtual G4ThreeVector SurfaceNormal(const G4ThreeVector& p) const = 0;
  // Distance along v (unit) to enter; kInfinity when the line misses.
  virtual G4double DistanceToIn(const G4ThreeVector& p, const G4ThreeVector& v) const = 0;
  // Lower bound of the distance to the surface from outside (0 inside).
  virtual G4double DistanceToIn(const G4ThreeVector& p) const = 0;
  // Distance along v to leave, from inside; optionally the exit normal.
  virtual G4double DistanceToOut(const G4ThreeVector& p, const G4ThreeVector& v,
                                 const G4bool calcNorm = false, G4bool* validNorm = nullptr,
                                 G4ThreeVector* n = nullptr) const = 0;
  // Lower bound of the distance to the surface from inside (0 outside).
  virtual G4double DistanceToOut(const G4ThreeVector& p) const = 0;

  virtual G4double GetCubicVolume() const = 0;
  virtual G4double GetSurfaceArea() const = 0;
  virtual G4String GetEntityType() const = 0;
  // Made on first call and owned by the solid.
  virtual G4Polyhedron* GetPolyhedron() const = 0;

 private:
  G4String fName;
};

// Every solid made; owns them.
class G4SolidStore : public std::vector<G4VSolid*> {
 public:
  static G4SolidStore* GetInstance();
  static void Clean();
  G4VSolid* GetSolid(const G4String& name, G4bool verbose = true) const;

 private:
  G4SolidStore() = default;
};
