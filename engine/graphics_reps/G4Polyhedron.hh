// The polyhedra that solids hand to a viewer (G4VSolid::GetPolyhedron returns a G4Polyhedron).
#pragma once

#include "G4Types.hh"
#include "HepPolyhedron.hh"

class G4Polyhedron : public HepPolyhedron {
 public:
  G4Polyhedron() = default;
  explicit G4Polyhedron(const HepPolyhedron& from) : HepPolyhedron(from) {}
  ~G4Polyhedron() override = default;
};

class G4PolyhedronBox : public G4Polyhedron {
 public:
  G4PolyhedronBox(G4double dx, G4double dy, G4double dz)
      : G4Polyhedron(HepPolyhedronBox(dx, dy, dz)) {}
};
