#include "EDepSteppingAction.h"

#include <cstring>

#include "G4ParticleDefinition.hh"
#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4Track.hh"
#include "G4VProcess.hh"
#include "ScoringData.h"

EDepSteppingAction::EDepSteppingAction(ScoringData* data) : scoringData(data) {}

EDepSteppingAction::~EDepSteppingAction() = default;

namespace {
// The whole name, compared as the comparison with the literal would, but the lengths first: most
// steps end by a process with a name of another length, and those need no character compared.
bool isTransportation(const G4String& name) {
  static constexpr char kName[] = "Transportation";
  constexpr std::size_t kLength = sizeof kName - 1;
  return name.size() == kLength && std::memcmp(name.data(), kName, kLength) == 0;
}
}  // namespace

// Flattened: the scoring of a step is a few comparisons and additions, not worth the calls.
[[gnu::flatten]] void EDepSteppingAction::UserSteppingAction(const G4Step* step) {
  const G4VProcess* process = step->GetPostStepPoint()->GetProcessDefinedStep();
  if (process == nullptr || isTransportation(process->GetProcessName())) return;
  // The target's entry face is the plane x = 0, so x is the depth. A charged particle loses its
  // energy all along the step, so its deposit is spread between the two ends instead of piled at
  // the end point; a neutral one deposits only where it interacts (recoil, local relaxation).
  const double post = step->GetPostStepPoint()->GetPosition().x();
  const G4Track* track = step->GetTrack();
  const bool neutral = track != nullptr && track->GetDefinition() != nullptr &&
                       track->GetDefinition()->GetPDGCharge() == 0.0;
  const double pre = neutral ? post : step->GetPreStepPoint()->GetPosition().x();
  scoringData->addDeposit(pre, post, step->GetTotalEnergyDeposit());
}
