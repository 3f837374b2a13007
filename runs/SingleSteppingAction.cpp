#include "SingleSteppingAction.h"

#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4StepStatus.hh"
#include "G4Track.hh"
#include "G4VPhysicalVolume.hh"
#include "ScoringData.h"

SingleSteppingAction::SingleSteppingAction(ScoringData* data) : scoringData(data) {}

SingleSteppingAction::~SingleSteppingAction() = default;

namespace {

void killWithSecondaries(const G4Step* step) {
  step->GetTrack()->SetTrackStatus(fStopAndKill);
  for (G4Track* secondary : *step->GetSecondary()) secondary->SetTrackStatus(fStopAndKill);
}

}  // namespace

void SingleSteppingAction::UserSteppingAction(const G4Step* step) {
  G4Track* track = step->GetTrack();
  // Only primaries are scored; anything else of the event would only cost time.
  if (track->GetParentID() != 0) {
    killWithSecondaries(step);
    return;
  }
  const G4VPhysicalVolume* volume = step->GetPreStepPoint()->GetPhysicalVolume();
  if (volume == nullptr || volume->GetName() != "Target") return;

  // A step ended by the boundary, the continuous loss limit or multiple scattering is path, not
  // an interaction: counting it would return the engine's step limit instead of a free path.
  if (step->GetPostStepPoint()->GetStepStatus() == fPostStepDoItProc) {
    scoringData->addInteraction(step->GetStepLength());
    killWithSecondaries(step);
  } else {
    scoringData->addPathLength(step->GetStepLength());
  }
}
