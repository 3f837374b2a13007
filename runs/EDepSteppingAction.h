// Depth-dose scoring: the energy deposit of every step not limited by transportation, with the
// depths of its two ends along the beam axis.
#pragma once

#include "G4UserSteppingAction.hh"

class G4MaterialCutsCouple;
class G4ParticleDefinition;
class G4Step;
class G4ProcessManager;
class G4VEmChargedLossProcess;
class ScoringData;

class EDepSteppingAction : public G4UserSteppingAction {
 public:
  explicit EDepSteppingAction(ScoringData* data);
  ~EDepSteppingAction() override;

  void UserSteppingAction(const G4Step* step) override;

 private:
  // The process carrying the continuous loss of the particles of a process manager in the
  // couple's tables (null: none), the last two found kept: a run's charged steps are mostly of
  // one or two kinds.
  const G4VEmChargedLossProcess* lossProcess(const G4ProcessManager* manager,
                                             const G4MaterialCutsCouple* couple);

  // Lays out the deposit of a step that loses much of its energy by its loss profile; false
  // (nothing scored) where it has none or the step lies in one bin.
  [[gnu::noinline]] bool addByLossProfile(const G4Step* step, const G4ParticleDefinition* particle,
                                     double pre, double post, double deposit);

  ScoringData* scoringData;
  struct Known {
    const G4ProcessManager* manager = nullptr;
    const G4VEmChargedLossProcess* process = nullptr;
  };
  Known known[2];
};
