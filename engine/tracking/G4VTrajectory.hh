// The recorded path of one track: its identity and the positions of its step ends.
#pragma once

#include <iosfwd>

#include "G4ThreeVector.hh"
#include "G4Types.hh"
#include "G4VTrajectoryPoint.hh"

class G4Step;

class G4VTrajectory {
 public:
  virtual ~G4VTrajectory() = default;

  virtual G4int GetTrackID() const = 0;
  virtual G4int GetParentID() const = 0;
  virtual G4String GetParticleName() const = 0;
  virtual G4double GetCharge() const = 0;  // [eplus]
  virtual G4int GetPDGEncoding() const = 0;
  virtual G4ThreeVector GetInitialMomentum() const = 0;
  virtual G4int GetPointEntries() const = 0;
  virtual G4VTrajectoryPoint* GetPoint(G4int i) const = 0;
  virtual void AppendStep(const G4Step* step) = 0;
  virtual void ShowTrajectory(std::ostream& out) const;
};
