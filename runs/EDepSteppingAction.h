// Depth-dose scoring: the energy deposit of every step not limited by transportation, with the
// depths of its two ends along the beam axis.
#pragma once

#include "G4UserSteppingAction.hh"

class ScoringData;

class EDepSteppingAction : public G4UserSteppingAction {
 public:
  explicit EDepSteppingAction(ScoringData* data);
  ~EDepSteppingAction() override;

  void UserSteppingAction(const G4Step* step) override;

 private:
  ScoringData* scoringData;
};
