// Finds the volume that holds a point and the distance to the next boundary along a line, in a
// hierarchy of placed volumes (translations only). It keeps the path from the world to the
// current volume, so a step that ends on a boundary moves into the neighbour without a search
// from the top. Points on a surface belong to the volume the direction of motion enters.
#pragma once

#include <vector>

#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4VPhysicalVolume;
class G4VSolid;

class G4Navigator {
 public:
  G4Navigator();

  void SetWorldVolume(G4VPhysicalVolume* world);
  G4VPhysicalVolume* GetWorldVolume() const { return fWorld; }

  // The deepest volume holding p (entered along direction, if given); null outside the world.
  G4VPhysicalVolume* LocateGlobalPointAndSetup(const G4ThreeVector& p,
                                               const G4ThreeVector* direction = nullptr,
                                               G4bool relativeSearch = false,
                                               G4bool ignoreDirection = true);
  // Distance from p along v to the next boundary of the current volume or a daughter (kInfinity
  // if none); newSafety gets the isotropic distance to the nearest boundary. When proposedStep
  // is shorter than that safety no boundary can be reached: kInfinity, with no ray traced.
  G4double ComputeStep(const G4ThreeVector& p, const G4ThreeVector& v,
                       G4double proposedStep, G4double& newSafety);
  G4double ComputeSafety(const G4ThreeVector& p, G4double maxLength = DBL_MAX) const;
  // After moving to the boundary found by the last ComputeStep: the volume entered (null when
  // the world was left).
  G4VPhysicalVolume* LocateAfterBoundary(const G4ThreeVector& p, const G4ThreeVector& v);

  G4VPhysicalVolume* GetCurrentVolume() const;
  G4int GetDepth() const { return static_cast<G4int>(fPath.size()) - 1; }
  G4bool EnteredDaughterVolume() const { return fEntered; }
  G4bool ExitedMotherVolume() const { return fExited; }

 private:
  struct Level {
    G4VPhysicalVolume* volume;
    G4ThreeVector origin;  // global position of the volume's frame [mm]
    // What every step asks of the volume, found when the track enters it.
    const G4VSolid* solid;
    std::size_t daughters;
  };
  static Level MakeLevel(G4VPhysicalVolume* volume, const G4ThreeVector& origin);
  // Descend from the current level into daughters that hold (or are entered at) p.
  void Descend(const G4ThreeVector& p, const G4ThreeVector* direction);
  // True when p belongs to the solid of volume at origin (on its surface: when v points in).
  static G4bool Holds(const G4VPhysicalVolume* volume, const G4ThreeVector& origin,
                      const G4ThreeVector& p, const G4ThreeVector* v);

  G4VPhysicalVolume* fWorld = nullptr;
  std::vector<Level> fPath;
  G4int fCandidate = -2;  // last ComputeStep: -1 leaves the current volume, k enters daughter k
  G4bool fEntered = false;
  G4bool fExited = false;
};

// The navigator used for tracking.
class G4TransportationManager {
 public:
  static G4TransportationManager* GetTransportationManager();
  G4Navigator* GetNavigatorForTracking() { return &fNavigator; }

 private:
  G4TransportationManager() = default;
  G4Navigator fNavigator;
};
