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
// Fraction of its energy a step must lose to be laid out by its loss profile: at 0.4 a proton's
// loss per length grows by half along the step (dE/dx ~ E^(1 - p), p about 1.75), below it by
// less. Laying out every step cost a fifth of a proton job; these steps cost about 2%.
constexpr double kProfiledLoss = 0.4;
}  // namespace

const G4VEmChargedLossProcess* EDepSteppingAction::lossProcess(
    const G4ProcessManager* manager, const G4MaterialCutsCouple* couple) {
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
  // kept only when found: the probe fails in a couple without tables, and the next step of the
  // same particle may be in one with them
  if (found != nullptr) {
    known[1] = known[0];
    known[0] = {manager, found};
  }
  return found;
}

bool EDepSteppingAction::addByLossProfile(const G4Step* step, const G4ParticleDefinition* particle,
                                     double pre, double post, double deposit) {
  const int n = scoringData->depositParts(pre, post, orvel::kMaxParts);
  if (n < 2) return false;
  const G4StepPoint* start = step->GetPreStepPoint();
  const G4ProcessManager* manager = particle->GetProcessManager();
  const G4MaterialCutsCouple* couple = start->GetMaterialCutsCouple();
  const G4VEmChargedLossProcess* loss =
      manager != nullptr && couple != nullptr ? lossProcess(manager, couple) : nullptr;
  if (loss == nullptr) return false;
  double cumulative[orvel::kMaxParts + 1];
  const auto range = [&](double e) { return loss->GetRange(e, couple); };
  const auto dedx = [&](double e) { return loss->GetDEDX(e, couple); };
  if (!orvel::lossProfile(start->GetKineticEnergy(), deposit, n, range, dedx, cumulative)) {
    return false;
  }
  scoringData->addDeposit(pre, post, deposit, cumulative, n);
  return true;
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
  // A heavy charged particle that loses much of its energy in one step (the last steps of each
  // proton, a recoil or fragment that stops at once) loses it mostly toward the step's end, the
  // Bragg peak: spread flat it would put the peak of a beam stopping in one step at its start and
  // draw treads. Such a step follows its loss profile; the others stay flat (most lose a tenth of
  // their energy, over which the loss per length changes by less than ten percent). Electrons stay
  // flat: their path is not the chord.
  const G4StepPoint* start = step->GetPreStepPoint();
  if (!neutral && particle != nullptr && pre != post &&
      deposit > kProfiledLoss * start->GetKineticEnergy() &&
      particle->GetPDGMass() > kHeavyMass && !particle->IsGeneralIon() &&
      addByLossProfile(step, particle, pre, post, deposit)) {
    return;
  }
  scoringData->addDeposit(pre, post, deposit);
}
