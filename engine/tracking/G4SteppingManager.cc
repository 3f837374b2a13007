#include "G4SteppingManager.hh"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <set>
#include <typeinfo>

#include "G4Exception.hh"
#include "G4LogicalVolume.hh"
#include "G4Navigator.hh"
#include "G4ParticleDefinition.hh"
#include "G4ProcessManager.hh"
#include "G4Transportation.hh"
#include "G4UserSteppingAction.hh"
#include "G4VPhysicalVolume.hh"
#include "G4VProcess.hh"

namespace {
// A track that makes this many zero-length steps in a row is stuck on a boundary.
constexpr G4int kMaxZeroSteps = 1000;

void WarnOncePerParticle(const G4ParticleDefinition* particle, const char* what) {
  static std::set<const G4ParticleDefinition*> warned;
  static std::mutex guard;  // worker threads of a threaded run
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (!warned.insert(particle).second) return;
  }
  G4Exception("G4SteppingManager::SetInitialStep", "TRACK101", JustWarning,
              ("particle \"" + particle->GetParticleName() + "\" " + what +
               "; its tracks are stopped where they start and their energy is not followed")
                  .c_str());
}
}  // namespace

G4SteppingManager::G4SteppingManager()
    : fStep(new G4Step()),
      fNavigator(G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()) {
  fTrackSecondaries.reserve(256);
  fPostConditions.reserve(32);
  fAtRestConditions.reserve(8);
}

G4SteppingManager::~G4SteppingManager() { delete fStep; }

void G4SteppingManager::SetUserAction(G4UserSteppingAction* action) {
  fUserSteppingAction = action;
  if (action != nullptr) action->SetSteppingManagerPointer(this);
}

void G4SteppingManager::GetProcessVectors() {
  fTransportation = nullptr;
  fAtRestGPIL = fAtRestDoIt = fAlongGPIL = fAlongDoIt = fPostGPIL = fPostDoIt = nullptr;
  G4ProcessManager* manager = fManager;
  if (manager == nullptr) return;
  fAtRestGPIL = manager->GetAtRestProcessVector(typeGPIL);
  fAtRestDoIt = manager->GetAtRestProcessVector(typeDoIt);
  fAlongGPIL = manager->GetAlongStepProcessVector(typeGPIL);
  fAlongDoIt = manager->GetAlongStepProcessVector(typeDoIt);
  fPostGPIL = manager->GetPostStepProcessVector(typeGPIL);
  fPostDoIt = manager->GetPostStepProcessVector(typeDoIt);
  // Tracks of e-, gamma, e+ ... alternate on the stack: the search by type is done once per
  // particle's manager, and again only if its along-step list was changed since.
  TransportFound* found = nullptr;
  for (TransportFound& f : fTransportFound) {
    if (f.manager == manager) {
      found = &f;
      break;
    }
  }
  if (found == nullptr) {
    fTransportFound.push_back(TransportFound{manager, {}, nullptr});
    found = &fTransportFound.back();
    found->alongDoIt.push_back(nullptr);  // never equal to a list: forces the search below
  }
  if (found->alongDoIt.size() == fAlongDoIt->size() &&
      std::equal(found->alongDoIt.begin(), found->alongDoIt.end(), fAlongDoIt->begin())) {
    fTransportation = found->transportation;
  } else {
    for (G4VProcess* process : *fAlongDoIt) {
      if (auto* transport = dynamic_cast<G4Transportation*>(process)) fTransportation = transport;
    }
    found->alongDoIt.assign(fAlongDoIt->begin(), fAlongDoIt->end());
    found->transportation = fTransportation;
  }
  // Transportation itself (not a kind of it) is asked without virtual calls.
  fPlainTransportation =
      fTransportation != nullptr && typeid(*fTransportation) == typeid(G4Transportation);
  // Every entry is written by the step's proposals before it is read.
  fPostConditions.resize(fPostDoIt->size(), NotForced);
  fAtRestConditions.resize(fAtRestDoIt->size(), NotForced);
}

G4bool G4SteppingManager::SetInitialStep(G4Track* track) {
  fTrack = track;
  fTrackSecondaries.clear();
  fPreviousStepSize = 0.0;
  fSafety = 0.0;
  fZeroSteps = 0;
  fStepStatus = fUndefined;
  track->SetStep(fStep);
  fManager = track->GetDefinition()->GetProcessManager();
  GetProcessVectors();

  G4VPhysicalVolume* volume =
      fNavigator->LocateGlobalPointAndSetup(track->GetPosition(), &track->GetMomentumDirection());
  track->SetVolume(volume);
  track->SetNextVolume(volume);
  if (track->GetLogicalVolumeAtVertex() == nullptr && volume != nullptr) {
    track->SetLogicalVolumeAtVertex(volume->GetLogicalVolume());
  }
  fStep->InitializeStep(track);
  if (volume == nullptr) {
    track->SetTrackStatus(fStopAndKill);
    return false;
  }
  if (fTransportation == nullptr) {
    WarnOncePerParticle(track->GetDefinition(), "has no transportation in the physics list");
    track->SetTrackStatus(fStopAndKill);
    return true;
  }
  if (track->GetKineticEnergy() <= 0.0) {
    track->SetTrackStatus(fAtRestDoIt->size() > 0 ? fStopButAlive : fStopAndKill);
  }
  for (G4VProcess* process : *fManager->GetProcessList()) process->StartTracking(track);
  return true;
}

void G4SteppingManager::EndTracking() {
  if (fTrack != nullptr && fManager != nullptr && fTransportation != nullptr) {
    for (G4VProcess* process : *fManager->GetProcessList()) process->EndTracking();
  }
}

G4StepStatus G4SteppingManager::Stepping() {
  fTrack->IncrementCurrentStepNumber();
  // The track holds what the last step's post-step point holds (before the first step, the
  // points SetInitialStep made from it; the tracking action in between sees a const track).
  fStep->InitializeNextStep();
  fSelectedPostStep = nullptr;
  fSelectedAtRest = nullptr;

  if (fTrack->GetTrackStatus() == fStopButAlive) {
    // 8. A stopped particle: the at-rest processes act (positron annihilation).
    InvokeAtRestDoItProcs();
  } else {
    // 1.-3. Step length: discrete proposals, continuous limits, then the boundary.
    const G4double physicalStep = DefinePhysicalStepLength();
    fStep->SetStepLength(physicalStep);
    fTrack->SetStepLength(physicalStep);
    // 4. Along the step: move, deflect, lose energy; deposits add up in the step.
    InvokeAlongStepDoItProcs();
    fStep->UpdateTrack();
    StopIfNoEnergyLeft();
    // 5. Interaction lengths left shrink by the true path; then the post-step actions.
    InvokePostStepDoItProcs();
  }

  // 6. Step status and the process that defined the step.
  G4StepPoint* post = fStep->GetPostStepPoint();
  if (fStepStatus == fGeomBoundary && post->GetPhysicalVolume() == nullptr) {
    fStepStatus = fWorldBoundary;
  }
  post->SetStepStatus(fStepStatus);
  // The safety was found at the pre-step point; moving shrinks it by at most the displacement.
  if (!(fSafety <= 0.0)) {  // (a NaN is set to 0 below)
    const G4double moved =
        (post->GetPosition() - fStep->GetPreStepPoint()->GetPosition()).mag();
    fSafety = std::max(0.0, fSafety - moved);
  }
  post->SetSafety(fSafety);
  fTrack->AddTrackLength(fStep->GetStepLength());
  fPreviousStepSize = fStep->GetStepLength();
  if (fStepStatus == fAtRestDoItProc || fPreviousStepSize > 0.0) {
    fZeroSteps = 0;
  } else {
    CheckStuckTrack();
  }

  // 7. The secondaries are listed in the step; the user sees them and may kill them.
  if (fUserSteppingAction != nullptr) fUserSteppingAction->UserSteppingAction(fStep);
  G4TrackVector* made = fStep->GetfSecondary();
  if (!made->empty()) {
    G4AppendTracks(fTrackSecondaries, *made);
    made->clear();
  }

  fTrack->SetVolume(fTrack->GetNextVolume());
  return fStepStatus;
}

G4double G4SteppingManager::DefinePhysicalStepLength() {
  G4double physicalStep = DBL_MAX;
  const G4VProcess* definer = nullptr;
  fStepStatus = fUndefined;

  // 1. Every post-step process proposes; the shortest is the candidate interaction. Before it
  // does, its interaction lengths left shrink by the last step's true path (in the order the
  // post-step pass would have done it after that step: nothing reads them in between), so that
  // pass need visit only the processes that act.
  const std::size_t nPost = fPostGPIL->size();
  std::uint64_t toVisit = 0;  // by DoIt index: forced ones, and the one that limits the step
  for (std::size_t i = 0; i < nPost; ++i) {
    G4VProcess* process = (*fPostGPIL)[i];
    const std::size_t doIt = nPost - 1 - i;  // the GPIL list is the DoIt list reversed
    if (process == fTransportation) {
      // its proposal is always the same: forced, no distance
      fPostConditions[doIt] = Forced;
      continue;
    }
    process->SubtractNumberOfInteractionLengthLeft(fPreviousStepSize);
    G4ForceCondition condition = NotForced;
    const G4double length =
        process->PostStepGetPhysicalInteractionLength(*fTrack, fPreviousStepSize, &condition);
    fPostConditions[doIt] = condition;
    if (IsForced(condition)) toVisit |= VisitBit(doIt);
    if (length < physicalStep) {
      physicalStep = length;
      fSelectedPostStep = process;
      fSelectedIndex = i;
      definer = process;
      fStepStatus = fPostStepDoItProc;
    }
  }

  // 2. Continuous limits (ionisation range, msc), transportation excluded.
  G4double safety = fSafety;
  for (G4VProcess* process : *fAlongGPIL) {
    if (process == fTransportation) continue;
    G4GPILSelection selection = NotCandidateForSelection;
    const G4double length = process->AlongStepGetPhysicalInteractionLength(
        *fTrack, fPreviousStepSize, physicalStep, safety, &selection);
    if (length >= 0.0 && length < physicalStep) {
      physicalStep = length;
      if (selection == CandidateForSelection) {
        definer = process;
        fSelectedPostStep = nullptr;
        fStepStatus = fAlongStepDoItProc;
      }
    }
  }

  // 3. Transportation last: the distance to the next boundary wins ties.
  G4GPILSelection selection = CandidateForSelection;
  const G4double length = fPlainTransportation
                              ? fTransportation->ProposeAlongStep(*fTrack, physicalStep, safety)
                              : fTransportation->AlongStepGetPhysicalInteractionLength(
                                    *fTrack, fPreviousStepSize, physicalStep, safety, &selection);
  if (fTransportation->IsGeometryLimited()) {
    physicalStep = length;
    definer = fTransportation;
    fSelectedPostStep = nullptr;
    fStepStatus = fGeomBoundary;
  }
  fSafety = safety;
  fStep->GetPostStepPoint()->SetProcessDefinedStep(definer);
  if (fSelectedPostStep != nullptr) toVisit |= VisitBit(nPost - 1 - fSelectedIndex);
  fPostToVisit = toVisit;
  return physicalStep;
}

void G4SteppingManager::InvokeAlongStepDoItProcs() {
  for (G4VProcess* process : *fAlongDoIt) {
    if (process == fTransportation && fPlainTransportation) {
      fTransportation->MoveAlongStep(*fTrack, *fStep);
      continue;
    }
    if (process->AppliesAlongStepDirectly()) {
      process->ApplyAlongStep(*fTrack, *fStep);
      continue;
    }
    G4VParticleChange* change = process->AlongStepDoIt(*fTrack, *fStep);
    if (change == nullptr) continue;
    change->UpdateStepForAlongStep(fStep);
    CollectSecondaries(process, change);
  }
}

void G4SteppingManager::InvokePostStepDoItProcs() {
  const std::size_t nPost = fPostDoIt->size();
  std::uint64_t toVisit = fPostToVisit;
  // Transportation acts only after a boundary step (it counts no interaction lengths).
  if (fTransportation->IsGeometryLimited()) {
    const G4int transport = fPostDoIt->index(fTransportation);
    if (transport >= 0) toVisit |= VisitBit(std::size_t(transport));
  }
  // The processes that neither act nor limited the step have nothing to do: their interaction
  // lengths shrink at the next proposal. Beyond the mask's bits every process is visited.
  // (Nothing visited, nothing changed since the along-step part looked at the energy left.)
  if (toVisit == 0 && nPost <= kVisitBits) return;
  while (toVisit != 0) {
    const std::size_t i = std::size_t(__builtin_ctzll(toVisit));
    toVisit &= toVisit - 1;
    VisitPostStep(i);
  }
  for (std::size_t i = kVisitBits; i < nPost; ++i) VisitPostStep(i);
  StopIfNoEnergyLeft();
}

inline void G4SteppingManager::VisitPostStep(std::size_t i) {
  G4VProcess* process = (*fPostDoIt)[i];
  const G4ForceCondition condition = fPostConditions[i];
  const G4TrackStatus status = fTrack->GetTrackStatus();
  const G4bool selected = process == fSelectedPostStep;
  G4bool run;
  if (condition == StronglyForced) {
    run = true;
  } else if (status == fStopAndKill || status == fKillTrackAndSecondaries) {
    run = false;
  } else if (condition == Forced || condition == ExclusivelyForced) {
    run = true;
  } else {
    // The interaction itself only acts on a particle still in flight.
    run = selected && status == fAlive;
  }
  // The winner draws a new count at its next proposal, whether it acted or not.
  if (selected) process->ClearNumberOfInteractionLengthLeft();
  if (!run) return;
  G4VParticleChange* change = process->PostStepDoIt(*fTrack, *fStep);
  if (change == nullptr) return;
  change->UpdateStepForPostStep(fStep);
  fStep->UpdateTrack();
  // the step's winner may have handed the interaction to one of its channels and named it as
  // the step's process (nGeneral): the secondaries are that channel's
  CollectSecondaries(selected ? fStep->GetPostStepPoint()->GetProcessDefinedStep() : process,
                     change);
}

void G4SteppingManager::StopIfNoEnergyLeft() {
  if (fTrack->GetTrackStatus() == fAlive && fTrack->GetKineticEnergy() <= 0.0) {
    fTrack->SetTrackStatus(fAtRestDoIt->size() > 0 ? fStopButAlive : fStopAndKill);
  }
}

void G4SteppingManager::InvokeAtRestDoItProcs() {
  G4double lifeTime = DBL_MAX;
  const std::size_t nRest = fAtRestGPIL->size();
  for (std::size_t i = 0; i < nRest; ++i) {
    G4VProcess* process = (*fAtRestGPIL)[i];
    G4ForceCondition condition = NotForced;
    const G4double t = process->AtRestGetPhysicalInteractionLength(*fTrack, &condition);
    fAtRestConditions[nRest - 1 - i] = condition;
    if (t < lifeTime || fSelectedAtRest == nullptr) {
      lifeTime = t;
      fSelectedAtRest = process;
    }
  }
  fStepStatus = fAtRestDoItProc;
  fStep->SetStepLength(0.0);
  fTrack->SetStepLength(0.0);
  fStep->GetPostStepPoint()->SetProcessDefinedStep(fSelectedAtRest);
  for (std::size_t i = 0; i < nRest; ++i) {
    G4VProcess* process = (*fAtRestDoIt)[i];
    if (process != fSelectedAtRest && fAtRestConditions[i] != Forced) continue;
    G4VParticleChange* change = process->AtRestDoIt(*fTrack, *fStep);
    if (change == nullptr) continue;
    change->UpdateStepForAtRest(fStep);
    fStep->UpdateTrack();
    CollectSecondaries(process, change);
  }
  // Nothing survives a rest step at rest.
  if (fTrack->GetTrackStatus() == fStopButAlive || fTrack->GetTrackStatus() == fAlive) {
    fTrack->SetTrackStatus(fStopAndKill);
  }
}

void G4SteppingManager::CollectSecondaries(const G4VProcess* creator,
                                           G4VParticleChange* change) {
  if (change->GetNumberOfSecondaries() == 0) return;
  G4TrackVector* made = fStep->GetfSecondary();
  const std::size_t first = made->size();
  change->TakeSecondaries(*made);
  const G4LogicalVolume* here =
      fTrack->GetVolume() ? fTrack->GetVolume()->GetLogicalVolume() : nullptr;
  for (std::size_t k = first; k < made->size(); ++k) {
    G4Track* secondary = (*made)[k];
    secondary->SetParentID(fTrack->GetTrackID());
    secondary->SetCreatorProcess(creator);
    secondary->SetVertexPosition(secondary->GetPosition());
    secondary->SetVertexMomentumDirection(secondary->GetMomentumDirection());
    secondary->SetVertexKineticEnergy(secondary->GetKineticEnergy());
    secondary->SetLogicalVolumeAtVertex(here);
    secondary->SetWeight(fTrack->GetWeight());
  }
}

void G4SteppingManager::CheckStuckTrack() {
  if (++fZeroSteps < kMaxZeroSteps) return;
  G4ExceptionDescription what;
  what << "track " << fTrack->GetTrackID() << " (" << fTrack->GetDefinition()->GetParticleName()
       << ") made " << kMaxZeroSteps << " steps of zero length at " << fTrack->GetPosition()
       << " mm; it is stopped and its kinetic energy " << fTrack->GetKineticEnergy()
       << " MeV is deposited there";
  G4Exception("G4SteppingManager::Stepping", "TRACK102", JustWarning, what);
  fStep->AddTotalEnergyDeposit(fTrack->GetKineticEnergy());
  fStep->GetPostStepPoint()->SetKineticEnergy(0.0);
  fTrack->SetKineticEnergy(0.0);
  fTrack->SetTrackStatus(fStopAndKill);
}
