#pragma once

#include "G4VTrajectoryPoint.hh"

// A point of a stored trajectory: a step end.
class G4TrajectoryPoint : public G4VTrajectoryPoint {
 public:
  explicit G4TrajectoryPoint(const G4ThreeVector& position = G4ThreeVector())
      : fPosition(position) {}
  const G4ThreeVector GetPosition() const override { return fPosition; }

 private:
  G4ThreeVector fPosition;  // [mm]
};
