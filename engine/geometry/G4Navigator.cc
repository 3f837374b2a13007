#include "G4Navigator.hh"

#include "G4Threading.hh"

#include "G4LogicalVolume.hh"
#include "G4VPhysicalVolume.hh"
#include "G4VSolid.hh"

G4Navigator::G4Navigator() { fPath.reserve(16); }

G4Navigator::Level G4Navigator::MakeLevel(G4VPhysicalVolume* volume, const G4ThreeVector& origin) {
  const G4LogicalVolume* logical = volume->GetLogicalVolume();
  return Level{volume, origin, logical->GetSolid(), logical->GetNoDaughters()};
}

void G4Navigator::SetWorldVolume(G4VPhysicalVolume* world) {
  fWorld = world;
  fPath.clear();
  fCandidate = -2;
}

G4bool G4Navigator::Holds(const G4VPhysicalVolume* volume, const G4ThreeVector& origin,
                          const G4ThreeVector& p, const G4ThreeVector* v) {
  const G4VSolid* solid = volume->GetLogicalVolume()->GetSolid();
  const G4ThreeVector local = p - origin;
  const EInside where = solid->Inside(local);
  if (where == kInside) return true;
  if (where == kOutside) return false;
  if (v == nullptr) return true;
  return solid->SurfaceNormal(local).dot(*v) < 0.0;
}

void G4Navigator::Descend(const G4ThreeVector& p, const G4ThreeVector* direction) {
  for (;;) {
    const Level& level = fPath.back();
    const G4LogicalVolume* logical = level.volume->GetLogicalVolume();
    G4bool found = false;
    for (std::size_t i = 0; i < logical->GetNoDaughters(); ++i) {
      G4VPhysicalVolume* daughter = logical->GetDaughter(i);
      const G4ThreeVector origin = level.origin + daughter->GetTranslation();
      if (Holds(daughter, origin, p, direction)) {
        fPath.push_back(MakeLevel(daughter, origin));
        found = true;
        break;
      }
    }
    if (!found) return;
  }
}

G4VPhysicalVolume* G4Navigator::LocateGlobalPointAndSetup(const G4ThreeVector& p,
                                                          const G4ThreeVector* direction, G4bool,
                                                          G4bool) {
  fCandidate = -2;
  fEntered = fExited = false;
  // A track made where the last one was (a secondary, most tracks): strictly inside the deepest
  // volume of the path, which has no daughters, it is in that volume whatever its direction, as
  // the search from the world would find (volumes lie inside their mothers and do not overlap).
  if (!fPath.empty() && fPath.front().volume == fWorld && fWorld != nullptr) {
    const Level& deepest = fPath.back();
    if (deepest.daughters == 0 && deepest.solid->Inside(p - deepest.origin) == kInside) {
      return deepest.volume;
    }
  }
  fPath.clear();
  if (fWorld == nullptr) return nullptr;
  const G4ThreeVector worldOrigin = fWorld->GetTranslation();
  const G4VSolid* solid = fWorld->GetLogicalVolume()->GetSolid();
  const G4ThreeVector local = p - worldOrigin;
  const EInside where = solid->Inside(local);
  // On the world's surface a track only belongs to the world when it moves inwards.
  if (where == kOutside) return nullptr;
  if (where == kSurface && direction != nullptr && solid->SurfaceNormal(local).dot(*direction) >= 0.0) {
    return nullptr;
  }
  fPath.push_back(MakeLevel(fWorld, worldOrigin));
  Descend(p, direction);
  return fPath.back().volume;
}

G4double G4Navigator::ComputeStep(const G4ThreeVector& p, const G4ThreeVector& v,
                                  G4double proposedStep, G4double& newSafety) {
  fCandidate = -2;
  if (fPath.empty()) {
    newSafety = 0.0;
    return kInfinity;
  }
  const Level& level = fPath.back();
  const G4LogicalVolume* logical = level.volume->GetLogicalVolume();
  const G4ThreeVector local = p - level.origin;
  const G4VSolid* solid = level.solid;
  const std::size_t nDaughters = level.daughters;
  // The safety first: most steps are shorter than it, and then no ray needs tracing.
  G4double safety = solid->DistanceToOut(local);
  for (std::size_t i = 0; i < nDaughters; ++i) {
    const G4VPhysicalVolume* daughter = logical->GetDaughter(i);
    const G4double dsafety =
        daughter->GetLogicalVolume()->GetSolid()->DistanceToIn(local - daughter->GetTranslation());
    if (dsafety < safety) safety = dsafety;
  }
  newSafety = safety;
  if (proposedStep < safety) return kInfinity;
  G4double step = solid->DistanceToOut(local, v);
  fCandidate = -1;
  for (std::size_t i = 0; i < nDaughters; ++i) {
    const G4VPhysicalVolume* daughter = logical->GetDaughter(i);
    const G4ThreeVector dlocal = local - daughter->GetTranslation();
    const G4VSolid* dsolid = daughter->GetLogicalVolume()->GetSolid();
    if (dsolid->DistanceToIn(dlocal) >= step) continue;  // cannot be reached before the best
    const G4double d = dsolid->DistanceToIn(dlocal, v);
    if (d < step) {
      step = d;
      fCandidate = static_cast<G4int>(i);
    }
  }
  return step;
}

G4double G4Navigator::ComputeSafety(const G4ThreeVector& p, G4double) const {
  if (fPath.empty()) return 0.0;
  const Level& level = fPath.back();
  const G4LogicalVolume* logical = level.volume->GetLogicalVolume();
  const G4ThreeVector local = p - level.origin;
  G4double safety = level.solid->DistanceToOut(local);
  for (std::size_t i = 0; i < level.daughters; ++i) {
    const G4VPhysicalVolume* daughter = logical->GetDaughter(i);
    const G4double d =
        daughter->GetLogicalVolume()->GetSolid()->DistanceToIn(local - daughter->GetTranslation());
    if (d < safety) safety = d;
  }
  return safety;
}

G4VPhysicalVolume* G4Navigator::LocateAfterBoundary(const G4ThreeVector& p,
                                                    const G4ThreeVector& v) {
  fEntered = fExited = false;
  if (fPath.empty()) return nullptr;
  if (fCandidate >= 0) {
    const Level& level = fPath.back();
    G4VPhysicalVolume* daughter =
        level.volume->GetLogicalVolume()->GetDaughter(static_cast<std::size_t>(fCandidate));
    fPath.push_back(MakeLevel(daughter, level.origin + daughter->GetTranslation()));
    fEntered = true;
  } else {
    // Leave the current volume, and every mother whose surface is crossed at the same point.
    fExited = true;
    fPath.pop_back();
    while (!fPath.empty() && !Holds(fPath.back().volume, fPath.back().origin, p, &v)) {
      fPath.pop_back();
    }
    if (fPath.empty()) {
      fCandidate = -2;
      return nullptr;
    }
  }
  fCandidate = -2;
  Descend(p, &v);
  return fPath.back().volume;
}

G4VPhysicalVolume* G4Navigator::GetCurrentVolume() const {
  return fPath.empty() ? nullptr : fPath.back().volume;
}

// A worker thread has its own: a navigator keeps the state of the track it follows. Every
// other thread shares the master's.
G4TransportationManager* G4TransportationManager::GetTransportationManager() {
  if (G4Threading::IsWorkerThread()) {
    static thread_local G4TransportationManager worker;
    return &worker;
  }
  static G4TransportationManager instance;
  return &instance;
}
