// The along-step change of a continuous energy loss: a kinetic energy, the energy left locally
// and the track's status, nothing else. Initialising and applying it cost what it holds, not a
// whole G4ParticleChange (position, direction, times), on every step of a charged particle.
#pragma once

#include "G4Step.hh"
#include "G4VParticleChange.hh"

class G4ParticleChangeForLoss : public G4VParticleChange {
 public:
  void Initialize(const G4Track& track) override { InitializeForAlongStep(track); }
  // No proposal yet: the track's status and weight, no deposit, no energy.
  void InitializeForAlongStep(const G4Track& track) {
    fStatus = track.GetTrackStatus();
    fWeight = track.GetWeight();
    fLocalEnergyDeposit = 0.0;
    fNonIonizingEnergyDeposit = 0.0;
    fTrueStepLength = -1.0;
    fPreEnergy = track.GetKineticEnergy();
    fEnergyProposed = false;
    if (!fSecondaries.empty()) Clear();
  }
  void ProposeEnergy(G4double kineticEnergy) {
    fEnergy = kineticEnergy;
    fEnergyProposed = true;
  }
  G4double GetEnergy() const { return fEnergyProposed ? fEnergy : fPreEnergy; }

  // As a general change would apply it: the energy as a change from the pre-step energy (losses
  // compose), the deposit added, the weight and a status other than alive set.
  G4Step* UpdateStepForAlongStep(G4Step* step) override {
    G4StepPoint* post = step->GetPostStepPoint();
    if (fEnergyProposed) {
      const G4double energy = post->GetKineticEnergy() + (fEnergy - fPreEnergy);
      post->SetKineticEnergy(energy > 0.0 ? energy : 0.0);
    }
    step->AddTotalEnergyDeposit(fLocalEnergyDeposit);
    if (fNonIonizingEnergyDeposit != 0.0) {
      step->AddNonIonizingEnergyDeposit(fNonIonizingEnergyDeposit);
    }
    if (fTrueStepLength >= 0.0) step->SetStepLength(fTrueStepLength);
    post->SetWeight(fWeight);
    if (fStatus != fAlive) step->GetTrack()->SetTrackStatus(fStatus);
    return step;
  }

 private:
  G4double fEnergy = 0.0;
  G4double fPreEnergy = 0.0;
  G4bool fEnergyProposed = false;
};
