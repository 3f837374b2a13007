#pragma once

class G4Step;
class G4SteppingManager;

// Called after every step, once the step's secondaries are listed in G4Step::GetSecondary().
class G4UserSteppingAction {
 public:
  virtual ~G4UserSteppingAction() = default;
  virtual void UserSteppingAction(const G4Step*) {}
  void SetSteppingManagerPointer(G4SteppingManager* manager) { fpSteppingManager = manager; }

 protected:
  G4SteppingManager* fpSteppingManager = nullptr;
};
