// "Transportation": moves the particle along a straight line (no fields), limits the step at
// the next volume boundary and, after a boundary step, moves the track into the volume entered.
// Leaving the world kills the track.
#pragma once

#include "G4VProcess.hh"

class G4Navigator;
class G4VPhysicalVolume;

// Proposes the volume the track is in after the step.
class G4ParticleChangeForTransport : public G4ParticleChange {
 public:
  void Initialize(const G4Track& track) override;
  G4Step* UpdateStepForPostStep(G4Step* step) override;
  void SetNextVolume(G4VPhysicalVolume* volume) {
    fNextVolume = volume;
    fVolumeProposed = true;
  }

 private:
  G4VPhysicalVolume* fNextVolume = nullptr;
  G4bool fVolumeProposed = false;
};

// The along-step move: the new position and the time it took, nothing else. Applying it costs
// what it changes, not a whole particle change.
class G4ParticleChangeForMove : public G4VParticleChange {
 public:
  void Initialize(const G4Track& track) override;
  // Only the move: position, time (when the particle moves) and the track's weight and status.
  void InitializeMove(const G4Track& track, const G4ThreeVector& position, G4bool timed,
                      G4double timeTaken) {
    fStatus = track.GetTrackStatus();
    fWeight = track.GetWeight();
    fPosition = position;
    fTimed = timed;
    fTimeTaken = timeTaken;
  }
  G4Step* UpdateStepForAlongStep(G4Step* step) override;

 private:
  G4ThreeVector fPosition;
  G4double fTimeTaken = 0.0;  // [ns]
  G4bool fTimed = false;
};

class G4Transportation : public G4VProcess {
 public:
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override {
    made.clear();
    return true;
  }
  G4VProcess* CloneForWorker() const override { return new G4Transportation(*this); }
  explicit G4Transportation(G4int verbosity = 0);

  G4double AlongStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                 G4double currentMinimumStep,
                                                 G4double& currentSafety,
                                                 G4GPILSelection* selection) override;
  G4VParticleChange* AlongStepDoIt(const G4Track& track, const G4Step& step) override;
  // Always Forced: it relocates the track after every step that ended on a boundary (after any
  // other step its PostStepDoIt proposes nothing and returns no change).
  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  G4double AtRestGetPhysicalInteractionLength(const G4Track&, G4ForceCondition*) override {
    return -1.0;
  }
  G4VParticleChange* AtRestDoIt(const G4Track&, const G4Step&) override { return nullptr; }

  // For the stepping loop, without a virtual call: the along-step proposal (always a candidate),
  // and the along-step move applied to the step at once (what AlongStepDoIt and the change's
  // UpdateStepForAlongStep do together).
  G4double ProposeAlongStep(const G4Track& track, G4double currentMinimumStep,
                            G4double& currentSafety);
  void MoveAlongStep(const G4Track& track, G4Step& step);

  // Whether the last proposal was the distance to a boundary.
  G4bool IsGeometryLimited() const { return fGeometryLimited; }
  G4Navigator* GetNavigator() const { return fNavigator; }
  void StartTracking(G4Track* track) override;

 private:
  // A worker's copy moves its tracks with the navigator of its own thread.
  G4Transportation(const G4Transportation& other);

  G4Navigator* fNavigator;
  G4ParticleChangeForTransport fChange;
  G4ParticleChangeForMove fMove;
  G4bool fGeometryLimited = false;
};
