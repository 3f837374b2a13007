// The trajectory the tracking manager stores when asked: the start position, then the post-step
// position of every step.
#pragma once

#include <vector>

#include "G4TrajectoryPoint.hh"
#include "G4VTrajectory.hh"

class G4Track;

class G4Trajectory : public G4VTrajectory {
 public:
  explicit G4Trajectory(const G4Track* track);
  ~G4Trajectory() override = default;

  G4int GetTrackID() const override { return fTrackID; }
  G4int GetParentID() const override { return fParentID; }
  G4String GetParticleName() const override { return fParticleName; }
  G4double GetCharge() const override { return fCharge; }
  G4int GetPDGEncoding() const override { return fPDGEncoding; }
  G4ThreeVector GetInitialMomentum() const override { return fInitialMomentum; }
  G4int GetPointEntries() const override { return static_cast<G4int>(fPoints.size()); }
  G4VTrajectoryPoint* GetPoint(G4int i) const override {
    return const_cast<G4TrajectoryPoint*>(&fPoints.at(static_cast<std::size_t>(i)));
  }
  void AppendStep(const G4Step* step) override;

 private:
  G4int fTrackID;
  G4int fParentID;
  G4String fParticleName;
  G4double fCharge;
  G4int fPDGEncoding;
  G4ThreeVector fInitialMomentum;
  std::vector<G4TrajectoryPoint> fPoints;
};
