// One step of a track: its two end points, true length, energy deposit and the secondaries made
// in it. The stepping manager owns one step and reuses it for every step of every track.
#pragma once

#include <vector>

#include "G4StepPoint.hh"
#include "G4Track.hh"

class G4Step {
 public:
  G4Step();
  G4Step(const G4Step&) = delete;
  G4Step& operator=(const G4Step&) = delete;

  G4StepPoint* GetPreStepPoint() const { return const_cast<G4StepPoint*>(&fPreStepPoint); }
  G4StepPoint* GetPostStepPoint() const { return const_cast<G4StepPoint*>(&fPostStepPoint); }
  G4Track* GetTrack() const { return fTrack; }
  void SetTrack(G4Track* track) { fTrack = track; }

  G4double GetStepLength() const { return fStepLength; }  // true path length [mm]
  void SetStepLength(G4double length) { fStepLength = length; }
  // Every energy left in the medium during this step, continuous and discrete [MeV].
  G4double GetTotalEnergyDeposit() const { return fTotalEnergyDeposit; }
  void SetTotalEnergyDeposit(G4double e) { fTotalEnergyDeposit = e; }
  void AddTotalEnergyDeposit(G4double e) { fTotalEnergyDeposit += e; }
  void ResetTotalEnergyDeposit() { fTotalEnergyDeposit = 0.0; }
  G4double GetNonIonizingEnergyDeposit() const { return fNonIonizingEnergyDeposit; }
  void SetNonIonizingEnergyDeposit(G4double e) { fNonIonizingEnergyDeposit = e; }
  void AddNonIonizingEnergyDeposit(G4double e) { fNonIonizingEnergyDeposit += e; }

  // Post minus pre kinetic energy (negative for a loss).
  G4double GetDeltaEnergy() const {
    return fPostStepPoint.GetKineticEnergy() - fPreStepPoint.GetKineticEnergy();
  }
  G4ThreeVector GetDeltaPosition() const {
    return fPostStepPoint.GetPosition() - fPreStepPoint.GetPosition();
  }
  G4double GetDeltaTime() const {
    return fPostStepPoint.GetLocalTime() - fPreStepPoint.GetLocalTime();
  }
  G4ThreeVector GetDeltaMomentum() const {
    return fPostStepPoint.GetMomentum() - fPreStepPoint.GetMomentum();
  }

  // The secondaries made in this step (only this one). A stepping action may set their status;
  // those left at fStopAndKill are never tracked.
  const G4TrackVector* GetSecondary() const { return &fSecondary; }
  G4TrackVector* GetfSecondary() { return &fSecondary; }
  std::size_t GetNumberOfSecondariesInCurrentStep() const { return fSecondary.size(); }
  const std::vector<const G4Track*>* GetSecondaryInCurrentStep() const;

  G4bool IsFirstStepInVolume() const { return fFirstStepInVolume; }
  G4bool IsLastStepInVolume() const { return fLastStepInVolume; }
  void SetFirstStepFlag() { fFirstStepInVolume = true; }
  void ClearFirstStepFlag() { fFirstStepInVolume = false; }
  void SetLastStepFlag() { fLastStepInVolume = true; }
  void ClearLastStepFlag() { fLastStepInVolume = false; }

  // Pre- and post-step points from the track (start of a step).
  void InitializeStep(G4Track* track);
  // The next step of the same track: the post-step point the track was updated from becomes
  // the pre-step point (and stays the post-step point until the step changes it). The same
  // values as InitializeStep, for a track that only the step's particle changes moved.
  void InitializeNextStep() {
    ClearTotals();
    CopyPostToPreStepPoint();
  }
  // The track takes the post-step state.
  void UpdateTrack();
  // The post-step point becomes the next pre-step point.
  void CopyPostToPreStepPoint() { fPreStepPoint = fPostStepPoint; }

 private:
  // No length, deposit or secondaries yet.
  void ClearTotals() {
    fStepLength = 0.0;
    fTotalEnergyDeposit = 0.0;
    fNonIonizingEnergyDeposit = 0.0;
    fSecondary.clear();
  }

  G4StepPoint fPreStepPoint;
  G4StepPoint fPostStepPoint;
  G4Track* fTrack = nullptr;
  G4double fStepLength = 0.0;
  G4double fTotalEnergyDeposit = 0.0;
  G4double fNonIonizingEnergyDeposit = 0.0;
  G4TrackVector fSecondary;
  mutable std::vector<const G4Track*> fSecondaryConst;
  G4bool fFirstStepInVolume = false;
  G4bool fLastStepInVolume = false;
};
