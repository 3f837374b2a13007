#include "EDepSteppingAction.h"

#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4VProcess.hh"
#include "ScoringData.h"

EDepSteppingAction::EDepSteppingAction(ScoringData* data) : scoringData(data) {}

EDepSteppingAction::~EDepSteppingAction() = default;

void EDepSteppingAction::UserSteppingAction(const G4Step* step) {
  const G4VProcess* process = step->GetPostStepPoint()->GetProcessDefinedStep();
  if (process == nullptr || process->GetProcessName() == "Transportation") return;
  // The target's entry face is the plane x = 0, so x is the depth. Both ends are kept so the run
  // can spread the deposit over the step instead of piling it at the end point.
  scoringData->addDeposit(step->GetPreStepPoint()->GetPosition().x(),
                          step->GetPostStepPoint()->GetPosition().x(),
                          step->GetTotalEnergyDeposit());
}
