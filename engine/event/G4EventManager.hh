// Processes one event: turns its primaries into tracks (IDs 1..N in vertex order), tracks them
// and all their descendants from the LIFO stack (secondaries numbered on in the order they were
// made), collects trajectories, and calls the user event action around it all.
#pragma once

#include "G4Types.hh"

class G4Event;
class G4StackManager;
class G4TrackingManager;
class G4UserEventAction;
class G4UserSteppingAction;
class G4UserTrackingAction;

class G4EventManager {
 public:
  // Null until the run manager exists.
  static G4EventManager* GetEventManager();

  G4EventManager();
  ~G4EventManager();
  G4EventManager(const G4EventManager&) = delete;
  G4EventManager& operator=(const G4EventManager&) = delete;

  void ProcessOneEvent(G4Event* event);
  // Stops the event after the current step; the stack is emptied.
  void AbortCurrentEvent();

  G4TrackingManager* GetTrackingManager() const { return fTrackingManager; }
  G4StackManager* GetStackManager() const { return fStackManager; }
  const G4Event* GetConstCurrentEvent() const { return fCurrentEvent; }
  G4Event* GetNonconstCurrentEvent() const { return fCurrentEvent; }

  void SetUserAction(G4UserEventAction* action);
  void SetUserAction(G4UserSteppingAction* action);
  void SetUserAction(G4UserTrackingAction* action);
  G4UserEventAction* GetUserEventAction() const { return fUserEventAction; }
  G4UserSteppingAction* GetUserSteppingAction() const;
  G4UserTrackingAction* GetUserTrackingAction() const;
  void SetVerboseLevel(G4int level) { fVerbose = level; }

 private:
  void StackPrimaries(G4Event* event);

  static G4EventManager* fInstance;
  G4TrackingManager* fTrackingManager;
  G4StackManager* fStackManager;
  G4UserEventAction* fUserEventAction = nullptr;
  G4Event* fCurrentEvent = nullptr;
  G4int fTrackIDCounter = 0;
  G4bool fAbort = false;
  G4int fVerbose = 0;
};
