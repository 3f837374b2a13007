// The box's drawing mesh comes from the graphics representations, which may be built later than
// the geometry; without them a box has no polyhedron.
#include "G4Box.hh"

#if __has_include("G4Polyhedron.hh")
#include "G4Polyhedron.hh"
#define ORVEL_HAVE_POLYHEDRON 1
#endif

G4Box::~G4Box() { ResetPolyhedron(); }

void G4Box::ResetPolyhedron() const {
#ifdef ORVEL_HAVE_POLYHEDRON
  delete fPolyhedron;
#endif
  fPolyhedron = nullptr;
}

G4Polyhedron* G4Box::GetPolyhedron() const {
#ifdef ORVEL_HAVE_POLYHEDRON
  if (fPolyhedron == nullptr) fPolyhedron = new G4PolyhedronBox(fDx, fDy, fDz);
#endif
  return fPolyhedron;
}
