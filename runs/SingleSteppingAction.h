// Mean-free-path scoring: the path each primary travels in the target up to its first discrete
// interaction (a track-length estimate). The primary and its secondaries are then killed.
#pragma once

#include "G4UserSteppingAction.hh"

class ScoringData;

class SingleSteppingAction : public G4UserSteppingAction {
 public:
  explicit SingleSteppingAction(ScoringData* data);
  ~SingleSteppingAction() override;

  void UserSteppingAction(const G4Step* step) override;

 private:
  ScoringData* scoringData;
};
