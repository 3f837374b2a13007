#include "G4ParticleChange.hh"

#include "G4Step.hh"

void G4ParticleChange::Initialize(const G4Track& track) {
  // the parent's position and time of the base are this change's own (SecondaryPosition)
  InitializeCommon(track);
  fTrack = &track;
  fEnergyProposed = false;
  fDirectionProposed = false;
  fPositionProposed = false;
  fTimeProposed = false;
  fProperTimeProposed = false;
}

// The values not proposed are read from the step's track: between Initialize and the update the
// track is the one the change was initialised from, and it has not moved.
G4Step* G4ParticleChange::UpdateStepForAlongStep(G4Step* step) {
  G4StepPoint* post = step->GetPostStepPoint();
  const G4Track* track = step->GetTrack();
  if (fEnergyProposed) {
    // Continuous losses compose: each one is a change from the pre-step energy.
    G4double energy = post->GetKineticEnergy() + (fEnergy - track->GetKineticEnergy());
    post->SetKineticEnergy(energy > 0.0 ? energy : 0.0);
  }
  if (fDirectionProposed) post->SetMomentumDirection(fDirection.unit());
  if (fPositionProposed) post->SetPosition(fPosition);
  if (fTimeProposed) {
    const G4double dt = fGlobalTime - track->GetGlobalTime();
    post->AddGlobalTime(dt);
    post->AddLocalTime(dt);
  }
  return G4VParticleChange::UpdateStepForAlongStep(step);
}

G4Step* G4ParticleChange::UpdateStepForPostStep(G4Step* step) {
  G4StepPoint* post = step->GetPostStepPoint();
  if (fEnergyProposed) post->SetKineticEnergy(fEnergy > 0.0 ? fEnergy : 0.0);
  if (fDirectionProposed) post->SetMomentumDirection(fDirection.unit());
  if (fPositionProposed) post->SetPosition(fPosition);
  if (fTimeProposed) {
    const G4double dt = fGlobalTime - post->GetGlobalTime();
    post->AddGlobalTime(dt);
    post->AddLocalTime(dt);
  }
  post->SetProperTime(fProperTimeProposed ? fProperTime : step->GetTrack()->GetProperTime());
  return G4VParticleChange::UpdateStepForPostStep(step);
}

G4Step* G4ParticleChange::UpdateStepForAtRest(G4Step* step) {
  return UpdateStepForPostStep(step);
}
