// The general particle change: proposals for the kinetic energy, direction, position and time of
// the track on top of the base class's status, deposit and secondaries.
#pragma once

#include "G4ThreeVector.hh"
#include "G4VParticleChange.hh"

class G4ParticleChange : public G4VParticleChange {
 public:
  // No proposal: what a getter does not find proposed it reads from the track (which does not
  // change until the change is applied), so initialising copies nothing of its state.
  void Initialize(const G4Track& track) override;
  G4Step* UpdateStepForAlongStep(G4Step* step) override;
  G4Step* UpdateStepForPostStep(G4Step* step) override;
  G4Step* UpdateStepForAtRest(G4Step* step) override;

  void ProposeEnergy(G4double kineticEnergy) {
    fEnergy = kineticEnergy;
    fEnergyProposed = true;
  }
  G4double GetEnergy() const {
    return fEnergyProposed || fTrack == nullptr ? fEnergy : fTrack->GetKineticEnergy();
  }
  void ProposeMomentumDirection(const G4ThreeVector& direction) {
    fDirection = direction;
    fDirectionProposed = true;
  }
  void ProposeMomentumDirection(G4double px, G4double py, G4double pz) {
    ProposeMomentumDirection(G4ThreeVector(px, py, pz));
  }
  const G4ThreeVector* GetMomentumDirection() const {
    return fDirectionProposed || fTrack == nullptr ? &fDirection : &fTrack->GetMomentumDirection();
  }
  void ProposePosition(const G4ThreeVector& position) {
    fPosition = position;
    fPositionProposed = true;
  }
  void ProposePosition(G4double x, G4double y, G4double z) {
    ProposePosition(G4ThreeVector(x, y, z));
  }
  const G4ThreeVector* GetPosition() const {
    return fPositionProposed || fTrack == nullptr ? &fPosition : &fTrack->GetPosition();
  }
  void ProposeGlobalTime(G4double time) {
    fGlobalTime = time;
    fTimeProposed = true;
  }
  G4double GetGlobalTime() const {
    return fTimeProposed || fTrack == nullptr ? fGlobalTime : fTrack->GetGlobalTime();
  }
  // Time since the track was made; the global time moves by the same amount.
  void ProposeLocalTime(G4double time) {
    const G4double global0 = fTrack != nullptr ? fTrack->GetGlobalTime() : 0.0;
    const G4double local0 = fTrack != nullptr ? fTrack->GetLocalTime() : 0.0;
    ProposeGlobalTime(global0 + (time - local0));
  }
  void ProposeProperTime(G4double time) {
    fProperTime = time;
    fProperTimeProposed = true;
  }
  G4double GetProperTime() const {
    return fProperTimeProposed || fTrack == nullptr ? fProperTime : fTrack->GetProperTime();
  }

 protected:
  G4ThreeVector SecondaryPosition() const override { return *GetPosition(); }
  G4double SecondaryTime() const override { return GetGlobalTime(); }

  const G4Track* fTrack = nullptr;  // the track of the last Initialize
  G4double fEnergy = 0.0;
  G4ThreeVector fDirection;
  G4ThreeVector fPosition;
  G4double fGlobalTime = 0.0;
  G4double fProperTime = 0.0;
  G4bool fEnergyProposed = false;
  G4bool fDirectionProposed = false;
  G4bool fPositionProposed = false;
  G4bool fTimeProposed = false;
  G4bool fProperTimeProposed = false;
};
