#include "G4StateManager.hh"

G4StateManager* G4StateManager::GetStateManager() {
  static G4StateManager instance;
  return &instance;
}

G4bool G4StateManager::SetNewState(G4ApplicationState requestedState) {
  if (fCurrentState == G4State_Quit) return false;
  fPreviousState = fCurrentState;
  fCurrentState = requestedState;
  return true;
}

G4String G4StateManager::GetStateString(G4ApplicationState state) {
  switch (state) {
    case G4State_PreInit: return "PreInit";
    case G4State_Init: return "Init";
    case G4State_Idle: return "Idle";
    case G4State_GeomClosed: return "GeomClosed";
    case G4State_EventProc: return "EventProc";
    case G4State_Quit: return "Quit";
    case G4State_Abort: return "Abort";
  }
  return "Unknown";
}
