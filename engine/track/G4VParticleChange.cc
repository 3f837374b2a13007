/*
 * Holds one process's proposals and applies them to the step. Initialize resets them, the process
 * then fills in its results, and an UpdateStepFor method writes them to the post-step point and
 * the track's status. Secondaries belong to this object until TakeSecondaries hands them on.
 */
#include "G4VParticleChange.hh"

#include "G4Step.hh"

G4VParticleChange::G4VParticleChange() { fSecondaries.reserve(16); }

G4VParticleChange::~G4VParticleChange() { Clear(); }

void G4VParticleChange::Clear() {
  // Deletes just the tracks nobody has taken; after TakeSecondaries the list is empty.
  for (auto* track : fSecondaries) delete track;
  fSecondaries.clear();
}

void G4VParticleChange::Initialize(const G4Track& track) {
  InitializeCommon(track);
  fParentPosition = track.GetPosition();
  fParentTime = track.GetGlobalTime();
}

G4Step* G4VParticleChange::UpdateStepForAlongStep(G4Step* step) {
  step->AddTotalEnergyDeposit(fLocalEnergyDeposit);
  step->AddNonIonizingEnergyDeposit(fNonIonizingEnergyDeposit);
  // Zero is a valid proposed length; only a negative value means none.
  if (fTrueStepLength >= 0.0) step->SetStepLength(fTrueStepLength);
  step->GetPostStepPoint()->SetWeight(fWeight);
  // Several processes act along one step, so a change still at fAlive must not undo a stop set by
  // an earlier one.
  if (fStatus != fAlive) step->GetTrack()->SetTrackStatus(fStatus);
  return step;
}

G4Step* G4VParticleChange::UpdateStepForPostStep(G4Step* step) {
  step->AddTotalEnergyDeposit(fLocalEnergyDeposit);
  step->AddNonIonizingEnergyDeposit(fNonIonizingEnergyDeposit);
  step->GetPostStepPoint()->SetWeight(fWeight);
  // Written unconditionally: Initialize copied the track's own status, so a process proposing none
  // leaves it as it was.
  step->GetTrack()->SetTrackStatus(fStatus);
  return step;
}

G4Step* G4VParticleChange::UpdateStepForAtRest(G4Step* step) {
  return UpdateStepForPostStep(step);
}

void G4VParticleChange::SetNumberOfSecondaries(G4int count) {
  if (count > 0) fSecondaries.reserve(static_cast<std::size_t>(count));
}

void G4VParticleChange::AddSecondary(G4Track* track) {
  if (track != nullptr) fSecondaries.push_back(track);
}

void G4VParticleChange::AddSecondary(G4DynamicParticle* particle, G4bool) {
  AddSecondary(particle, SecondaryPosition());
}

void G4VParticleChange::AddSecondary(G4DynamicParticle* particle, const G4ThreeVector& position,
                                     G4bool) {
  // No track is made for a null particle.
  if (particle == nullptr) return;
  fSecondaries.push_back(new G4Track(particle, SecondaryTime(), position));
}

void G4VParticleChange::AddSecondary(G4DynamicParticle* particle, G4double time, G4bool) {
  if (particle == nullptr) return;
  fSecondaries.push_back(new G4Track(particle, time, SecondaryPosition()));
}

void G4VParticleChange::TakeSecondaries(G4TrackVector& into) {
  G4AppendTracks(into, fSecondaries);
  // Drops the pointers without deleting the tracks, which now belong to the receiver.
  fSecondaries.clear();
}
