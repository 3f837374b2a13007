#include "G4EventManager.hh"

#include "G4DynamicParticle.hh"
#include "G4Event.hh"
#include "G4Exception.hh"
#include "G4Navigator.hh"
#include "G4StackManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4TrackingManager.hh"
#include "G4UserEventAction.hh"
#include "G4VPhysicalVolume.hh"

G4EventManager* G4EventManager::fInstance = nullptr;

G4EventManager* G4EventManager::GetEventManager() { return fInstance; }

G4EventManager::G4EventManager()
    : fTrackingManager(new G4TrackingManager()), fStackManager(new G4StackManager()) {
  fInstance = this;
}

G4EventManager::~G4EventManager() {
  delete fStackManager;
  delete fTrackingManager;
  if (fInstance == this) fInstance = nullptr;
}

void G4EventManager::SetUserAction(G4UserEventAction* action) {
  fUserEventAction = action;
  if (action != nullptr) action->SetEventManager(this);
}

void G4EventManager::SetUserAction(G4UserSteppingAction* action) {
  fTrackingManager->SetUserAction(action);
}

void G4EventManager::SetUserAction(G4UserTrackingAction* action) {
  fTrackingManager->SetUserAction(action);
}

G4UserSteppingAction* G4EventManager::GetUserSteppingAction() const {
  return fTrackingManager->GetUserSteppingAction();
}

G4UserTrackingAction* G4EventManager::GetUserTrackingAction() const {
  return fTrackingManager->GetUserTrackingAction();
}

void G4EventManager::AbortCurrentEvent() {
  fAbort = true;
  fTrackingManager->EventAborted();
}

void G4EventManager::StackPrimaries(G4Event* event) {
  G4Navigator* navigator =
      G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking();
  G4int outside = 0;
  G4ThreeVector firstOutside;
  for (G4int v = 0; v < event->GetNumberOfPrimaryVertex(); ++v) {
    G4PrimaryVertex* vertex = event->GetPrimaryVertex(v);
    for (G4int p = 0; p < vertex->GetNumberOfParticle(); ++p) {
      G4PrimaryParticle* primary = vertex->GetPrimary(p);
      if (primary->GetParticleDefinition() == nullptr) continue;
      const G4ThreeVector direction = primary->GetMomentumDirection();
      if (navigator->LocateGlobalPointAndSetup(vertex->GetPosition(), &direction) == nullptr) {
        if (outside++ == 0) firstOutside = vertex->GetPosition();
        continue;
      }
      auto* particle = new G4DynamicParticle(primary->GetParticleDefinition(), direction,
                                             primary->GetKineticEnergy());
      particle->SetPrimaryParticle(primary);
      auto* track = new G4Track(particle, vertex->GetT0(), vertex->GetPosition());
      track->SetTrackID(++fTrackIDCounter);
      track->SetParentID(0);
      primary->SetTrackID(track->GetTrackID());
      fStackManager->PushOneTrack(track);
    }
  }
  if (outside > 0) {
    G4ExceptionDescription what;
    what << outside << " primary particle(s) of event " << event->GetEventID()
         << " start outside the world volume";
    if (const G4VPhysicalVolume* world = navigator->GetWorldVolume()) {
      what << " \"" << world->GetName() << "\"";
    }
    what << " (the first at " << firstOutside / mm
         << " mm) and were not tracked; make the world large enough to hold the source";
    G4Exception("G4EventManager::ProcessOneEvent", "EVENT201", JustWarning, what);
  }
}

void G4EventManager::ProcessOneEvent(G4Event* event) {
  fCurrentEvent = event;
  fAbort = false;
  fTrackIDCounter = 0;
  fStackManager->ClearStack();
  G4Track* current = nullptr;
  try {
    if (fUserEventAction != nullptr) fUserEventAction->BeginOfEventAction(event);
    StackPrimaries(event);
    while (G4Track* track = fStackManager->PopNextTrack()) {
      current = track;
      fTrackingManager->ProcessOneTrack(track);
      // Secondaries are numbered in the order they were made, then stacked (LIFO).
      G4TrackVector* secondaries = fTrackingManager->GimmeSecondaries();
      for (G4Track* secondary : *secondaries) {
        secondary->SetTrackID(++fTrackIDCounter);
        if (fAbort) secondary->SetTrackStatus(fKillTrackAndSecondaries);
        fStackManager->PushOneTrack(secondary);
      }
      secondaries->clear();
      if (G4VTrajectory* trajectory = fTrackingManager->GimmeTrajectory()) {
        if (event->GetTrajectoryContainer() == nullptr) {
          event->SetTrajectoryContainer(new G4TrajectoryContainer());
        }
        event->GetTrajectoryContainer()->push_back(trajectory);
      }
      delete track;
      current = nullptr;
      if (fAbort) {
        fStackManager->ClearStack();
        event->SetEventAborted();
        break;
      }
    }
    if (fUserEventAction != nullptr) fUserEventAction->EndOfEventAction(event);
  } catch (...) {
    // Leave nothing of the broken event behind for the next one.
    fStackManager->ClearStack();
    G4TrackVector* secondaries = fTrackingManager->GimmeSecondaries();
    for (G4Track* secondary : *secondaries) delete secondary;
    secondaries->clear();
    delete fTrackingManager->GimmeTrajectory();
    delete current;
    fCurrentEvent = nullptr;
    throw;
  }
  fCurrentEvent = nullptr;
}
