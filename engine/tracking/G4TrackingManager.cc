#include "G4TrackingManager.hh"

#include "G4SteppingManager.hh"
#include "G4Trajectory.hh"
#include "G4UserTrackingAction.hh"

G4TrackingManager::G4TrackingManager() : fSteppingManager(new G4SteppingManager()) {}

G4TrackingManager::~G4TrackingManager() {
  delete fTrajectory;
  delete fSteppingManager;
}

void G4TrackingManager::SetUserAction(G4UserTrackingAction* action) {
  fUserTrackingAction = action;
  if (action != nullptr) action->SetTrackingManagerPointer(this);
}

void G4TrackingManager::SetUserAction(G4UserSteppingAction* action) {
  fSteppingManager->SetUserAction(action);
}

G4UserSteppingAction* G4TrackingManager::GetUserSteppingAction() const {
  return fSteppingManager->GetUserAction();
}

void G4TrackingManager::ProcessOneTrack(G4Track* track) {
  fTrack = track;
  delete fTrajectory;
  fTrajectory = nullptr;
  fSteppingManager->SetInitialStep(track);
  if (fUserTrackingAction != nullptr) fUserTrackingAction->PreUserTrackingAction(track);
  if (fStoreTrajectory != 0) fTrajectory = new G4Trajectory(track);

  while (track->GetTrackStatus() == fAlive || track->GetTrackStatus() == fStopButAlive) {
    fSteppingManager->Stepping();
    if (fTrajectory != nullptr) fTrajectory->AppendStep(fSteppingManager->GetStep());
  }

  if (fUserTrackingAction != nullptr) fUserTrackingAction->PostUserTrackingAction(track);
  fSteppingManager->EndTracking();
}

G4TrackVector* G4TrackingManager::GimmeSecondaries() {
  G4TrackVector* secondaries = fSteppingManager->GetSecondary();
  if (fTrack != nullptr && fTrack->GetTrackStatus() == fKillTrackAndSecondaries) {
    for (auto* secondary : *secondaries) delete secondary;
    secondaries->clear();
  }
  return secondaries;
}

G4VTrajectory* G4TrackingManager::GimmeTrajectory() {
  G4VTrajectory* trajectory = fTrajectory;
  fTrajectory = nullptr;
  return trajectory;
}

void G4TrackingManager::EventAborted() {
  if (fTrack != nullptr) fTrack->SetTrackStatus(fKillTrackAndSecondaries);
}
