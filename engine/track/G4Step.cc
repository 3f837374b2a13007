/*
 * Moves state between a track and its step. InitializeStep copies the track into the pre-step
 * point and then into the post-step point, which the processes' particle changes alter during the
 * step. UpdateTrack carries the post-step point back to the track, so it has to run after those
 * changes and before other code reads the track.
 */
#include "G4Step.hh"

#include "G4LogicalVolume.hh"
#include "G4VPhysicalVolume.hh"

G4Step::G4Step() {
  fSecondary.reserve(64);
  fSecondaryConst.reserve(64);
}

// The const view is refilled from fSecondary at each call. Secondaries added afterwards are
// missing until the next call, which also changes what an earlier returned pointer shows.
const std::vector<const G4Track*>* G4Step::GetSecondaryInCurrentStep() const {
  fSecondaryConst.assign(fSecondary.begin(), fSecondary.end());
  return &fSecondaryConst;
}

void G4Step::InitializeStep(G4Track* track) {
  fTrack = track;
  ClearTotals();
  G4StepPoint& pre = fPreStepPoint;
  pre.SetPosition(track->GetPosition());
  pre.SetGlobalTime(track->GetGlobalTime());
  pre.SetLocalTime(track->GetLocalTime());
  pre.SetProperTime(track->GetProperTime());
  pre.SetMomentumDirection(track->GetMomentumDirection());
  pre.SetKineticEnergy(track->GetKineticEnergy());
  pre.SetMass(track->GetDynamicParticle()->GetMass());
  pre.SetCharge(track->GetDynamicParticle()->GetCharge());
  pre.SetWeight(track->GetWeight());
  G4VPhysicalVolume* volume = track->GetVolume();
  pre.SetPhysicalVolume(volume);
  pre.SetMaterial(volume ? volume->GetLogicalVolume()->GetMaterial() : nullptr);
  pre.SetMaterialCutsCouple(volume ? volume->GetLogicalVolume()->GetMaterialCutsCouple()
                                   : nullptr);
  // The new step starts where the last one of this track ended, so a process can tell that the
  // track has just entered through a boundary.
  const G4StepStatus carried =
      track->GetCurrentStepNumber() > 1 ? fPostStepPoint.GetStepStatus() : fUndefined;
  // Both carried values must be read before fPostStepPoint is overwritten below.
  const G4VProcess* carriedProcess =
      track->GetCurrentStepNumber() > 1 ? fPostStepPoint.GetProcessDefinedStep() : nullptr;
  pre.SetStepStatus(carried);
  pre.SetProcessDefinedStep(carriedProcess);
  // With equal end points, a quantity that no process touches returns to the track unchanged.
  fPostStepPoint = pre;
}

void G4Step::UpdateTrack() {
  const G4StepPoint& post = fPostStepPoint;
  fTrack->SetPosition(post.GetPosition());
  fTrack->SetGlobalTime(post.GetGlobalTime());
  fTrack->SetLocalTime(post.GetLocalTime());
  fTrack->SetProperTime(post.GetProperTime());
  fTrack->SetKineticEnergy(post.GetKineticEnergy());
  fTrack->SetMomentumDirection(post.GetMomentumDirection());
  fTrack->SetWeight(post.GetWeight());
  fTrack->SetStepLength(fStepLength);
  // Only the next volume is set: the track's current volume stays that of the pre-step point until
  // Stepping advances it after the user action.
  fTrack->SetNextVolume(post.GetPhysicalVolume());
}
