#include "G4Box.hh"

#include <algorithm>
#include <cmath>

#include "G4Exception.hh"
#include "G4SystemOfUnits.hh"

G4Box::G4Box(const G4String& name, G4double pX, G4double pY, G4double pZ)
    : G4VSolid(name), fDx(pX), fDy(pY), fDz(pZ) {
  CheckHalfLength(pX, "x");
  CheckHalfLength(pY, "y");
  CheckHalfLength(pZ, "z");
}

void G4Box::CheckHalfLength(G4double value, const char* axis) const {
  if (!(value >= 2.0 * kCarTolerance) || !std::isfinite(value)) {
    G4ExceptionDescription what;
    what << "box \"" << GetName() << "\": half-length along " << axis << " is " << value / mm
         << " mm; it must be a finite length above " << 2.0 * kCarTolerance / mm << " mm";
    G4Exception("G4Box::G4Box", "GEOM101", FatalErrorInArgument, what);
  }
}

void G4Box::SetXHalfLength(G4double dx) {
  CheckHalfLength(dx, "x");
  fDx = dx;
  ResetPolyhedron();
}

void G4Box::SetYHalfLength(G4double dy) {
  CheckHalfLength(dy, "y");
  fDy = dy;
  ResetPolyhedron();
}

void G4Box::SetZHalfLength(G4double dz) {
  CheckHalfLength(dz, "z");
  fDz = dz;
  ResetPolyhedron();
}

EInside G4Box::Inside(const G4ThreeVector& p) const {
  const G4double d = std::max({std::abs(p.x()) - fDx, std::abs(p.y()) - fDy,
                               std::abs(p.z()) - fDz});
  if (d > kCarTolerance) return kOutside;
  return d > -kCarTolerance ? kSurface : kInside;
}

G4ThreeVector G4Box::SurfaceNormal(const G4ThreeVector& p) const {
  // Sum of the normals of the faces the point lies on (edges and corners get the mean); the
  // nearest face when it is on none.
  G4ThreeVector n(0.0, 0.0, 0.0);
  const G4double dx = std::abs(p.x()) - fDx;
  const G4double dy = std::abs(p.y()) - fDy;
  const G4double dz = std::abs(p.z()) - fDz;
  if (std::abs(dx) <= kCarTolerance) n.setX(p.x() < 0 ? -1.0 : 1.0);
  if (std::abs(dy) <= kCarTolerance) n.setY(p.y() < 0 ? -1.0 : 1.0);
  if (std::abs(dz) <= kCarTolerance) n.setZ(p.z() < 0 ? -1.0 : 1.0);
  if (n.mag2() > 0.0) return n.unit();
  if (dx >= dy && dx >= dz) return G4ThreeVector(p.x() < 0 ? -1.0 : 1.0, 0.0, 0.0);
  if (dy >= dz) return G4ThreeVector(0.0, p.y() < 0 ? -1.0 : 1.0, 0.0);
  return G4ThreeVector(0.0, 0.0, p.z() < 0 ? -1.0 : 1.0);
}

G4double G4Box::DistanceToIn(const G4ThreeVector& p, const G4ThreeVector& v) const {
  // Slab method: the latest entry and earliest exit over the three pairs of planes.
  const G4double pos[3] = {p.x(), p.y(), p.z()};
  const G4double dir[3] = {v.x(), v.y(), v.z()};
  const G4double half[3] = {fDx, fDy, fDz};
  G4double tIn = -kInfinity, tOut = kInfinity;
  for (int i = 0; i < 3; ++i) {
    // On or outside this pair of planes and not moving inwards: the line cannot enter.
    if (std::abs(pos[i]) > half[i] - kCarTolerance && pos[i] * dir[i] >= 0.0) return kInfinity;
    if (dir[i] == 0.0) continue;
    const G4double inv = 1.0 / dir[i];
    G4double t1 = (-half[i] - pos[i]) * inv;
    G4double t2 = (half[i] - pos[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    tIn = std::max(tIn, t1);
    tOut = std::min(tOut, t2);
  }
  if (tOut - tIn <= kCarTolerance || tOut <= kCarTolerance) return kInfinity;
  return tIn > 0.0 ? tIn : 0.0;
}

G4double G4Box::DistanceToIn(const G4ThreeVector& p) const {
  const G4double d = std::max({std::abs(p.x()) - fDx, std::abs(p.y()) - fDy,
                               std::abs(p.z()) - fDz});
  return d > 0.0 ? d : 0.0;
}

G4double G4Box::DistanceToOut(const G4ThreeVector& p, const G4ThreeVector& v,
                              const G4bool calcNorm, G4bool* validNorm, G4ThreeVector* n) const {
  const G4double pos[3] = {p.x(), p.y(), p.z()};
  const G4double dir[3] = {v.x(), v.y(), v.z()};
  const G4double half[3] = {fDx, fDy, fDz};
  G4double tOut = kInfinity;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (dir[i] == 0.0) continue;
    const G4double plane = dir[i] > 0.0 ? half[i] : -half[i];
    G4double t = (plane - pos[i]) / dir[i];
    if (t < 0.0) t = 0.0;  // already on (or just past) the exit plane
    if (t < tOut) {
      tOut = t;
      axis = i;
    }
  }
  if (calcNorm) {
    if (validNorm) *validNorm = true;
    if (n && axis >= 0) {
      G4ThreeVector normal(0.0, 0.0, 0.0);
      normal[axis] = dir[axis] > 0.0 ? 1.0 : -1.0;
      *n = normal;
    }
  }
  return axis < 0 ? 0.0 : tOut;
}

G4double G4Box::DistanceToOut(const G4ThreeVector& p) const {
  const G4double d = std::min({fDx - std::abs(p.x()), fDy - std::abs(p.y()),
                               fDz - std::abs(p.z())});
  return d > 0.0 ? d : 0.0;
}
