// The application state machine: PreInit until the run manager is initialised, Idle between runs,
// GeomClosed and EventProc during a run.
#pragma once

#include "G4ApplicationState.hh"
#include "G4Types.hh"

class G4StateManager {
 public:
  static G4StateManager* GetStateManager();

  G4ApplicationState GetCurrentState() const { return fCurrentState; }
  G4ApplicationState GetPreviousState() const { return fPreviousState; }
  // Returns false (and changes nothing) for a change the machine does not allow: leaving Quit.
  G4bool SetNewState(G4ApplicationState requestedState);
  static G4String GetStateString(G4ApplicationState state);

 private:
  G4StateManager() = default;

  G4ApplicationState fCurrentState = G4State_PreInit;
  G4ApplicationState fPreviousState = G4State_PreInit;
};
