#include "EDepSteppingAction.h"

#include <cfloat>
#include <cstring>
#include <utility>

#include "G4ParticleDefinition.hh"
#include "G4ProcessManager.hh"
#include "G4ProcessVector.hh"
#include "G4Step.hh"
#include "G4StepPoint.hh"
#include "G4Track.hh"
#include "G4VEmChargedLossProcess.hh"
#include "G4VProcess.hh"
#include "LossProfile.h"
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
// Above this mass [MeV] a particle's deposit follows its loss profile along the step (muons,
// pions, protons, light ions); below it (e-, e+) it is spread flat. A general ion shares the
// tables of the generic ion, in whose energy scale its own range cannot be read: flat too.
constexpr double kHeavyMass = 100.0;
}  // namespace

const G4VEmChargedLossProcess* EDepSteppingAction::lossProcess(const G4ProcessManager* manager,
                                                                const G4MaterialCutsCouple* couple) {
  if (known[0].manager == manager) return known[0].process;
  if (known[1].manager == manager) {
    std::swap(known[0], known[1]);
    return known[0].process;
  }
  const G4VEmChargedLossProcess* found = nullptr;
  const G4ProcessVector* list = manager->GetProcessList();
  for (std::size_t i = 0; i < list->size() && found == nullptr; ++i) {
    const auto* loss = dynamic_cast<const G4VEmChargedLossProcess*>((*list)[i]);
    // only the ionisation carries the range table (bremsstrahlung's answer is DBL_MAX)
    if (loss != nullptr && loss->GetRange(1.0, couple) < DBL_MAX) found = loss;
  }
  known[1] = known[0];
  known[0] = {manager, found};
  return found;
}

// Flattened: the scoring of a step is a few comparisons and additions, not worth the calls.
[[gnu::flatten]] void EDepSteppingAction::UserSteppingAction(const G4Step* step) {
  const G4VProcess* process = step->GetPostStepPoint()->GetProcessDefinedStep();
  if (process == nullptr || isTransportation(process->GetProcessName())) return;
  // The target's entry face is the plane x = 0, so x is the depth. A charged particle loses its
  // energy all along the step, so its deposit is laid out between the two ends instead of piled
  // at the end point; a neutral one deposits only where it interacts (recoil, local relaxation).
  const double post = step->GetPostStepPoint()->GetPosition().x();
  const G4Track* track = step->GetTrack();
  const G4ParticleDefinition* particle = track != nullptr ? track->GetDefinition() : nullptr;
  const bool neutral = particle != nullptr && particle->GetPDGCharge() == 0.0;
  const double pre = neutral ? post : step->GetPreStepPoint()->GetPosition().x();
  const double deposit = step->GetTotalEnergyDeposit();
  // A heavy charged particle's loss per length grows along its step (by tens of percent over a
  // step of a fifth of its range, without bound at its end), and the steps of a beam's particles
  // end at the same depths: a flat spread would draw a staircase and put the Bragg peak of a
  // particle stopping in one step at its start. Electrons keep the flat spread: their loss per
  // length hardly changes along a step, and their path is not the chord.
  const G4StepPoint* start = step->GetPreStepPoint();
  if (!neutral && particle != nullptr && pre != post &&
      particle->GetPDGMass() > kHeavyMass && !particle->IsGeneralIon() && deposit > 1.0e-4 * start->GetKineticEnergy()) {
    const double e0 = start->GetKineticEnergy();
    const int cap = deposit > 0.5 * e0 ? orvel::kMaxPartsStopping : orvel::kMaxPartsSlowing;
    const int n = scoringData->depositParts(pre, post, cap);
    const G4ProcessManager* manager = n > 1 ? particle->GetProcessManager() : nullptr;
    const G4MaterialCutsCouple* couple = start->GetMaterialCutsCouple();
    const G4VEmChargedLossProcess* loss =
        manager != nullptr && couple != nullptr ? lossProcess(manager, couple) : nullptr;
    double cumulative[orvel::kMaxPartsStopping + 1];
    if (loss != nullptr &&
        orvel::lossProfile(
            e0, deposit, n, [&](double e) { return loss->GetRange(e, couple); },
            [&](double e) { return loss->GetDEDX(e, couple); }, cumulative)) {
      scoringData->addDeposit(pre, post, deposit, cumulative, n);
      return;
    }
  }
  scoringData->addDeposit(pre, post, deposit);
}
