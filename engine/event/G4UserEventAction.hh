#pragma once

class G4Event;
class G4EventManager;

// Called before the first track of every event and after its last one.
class G4UserEventAction {
 public:
  virtual ~G4UserEventAction() = default;
  virtual void BeginOfEventAction(const G4Event*) {}
  virtual void EndOfEventAction(const G4Event*) {}
  void SetEventManager(G4EventManager* manager) { fpEventManager = manager; }

 protected:
  G4EventManager* fpEventManager = nullptr;
};
