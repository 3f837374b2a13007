// Thin-target scoring: every step of every track becomes one line of the step table.
#pragma once

#include "G4UserSteppingAction.hh"

class ScoringData;

class thinTargetSteppingAction : public G4UserSteppingAction {
 public:
  explicit thinTargetSteppingAction(ScoringData* data);
  ~thinTargetSteppingAction() override;

  void UserSteppingAction(const G4Step* step) override;

 private:
  ScoringData* scoringData;
};
