/*
 * Carries a track in a straight line through the geometry, in two halves joined by
 * fGeometryLimited. The along-step proposal asks the navigator for the distance to the next
 * boundary and records whether that limits the step; the along-step move then shifts the post-step
 * point and its times. PostStepDoIt reads the flag and, for a boundary step, looks up the volume
 * entered. The move can go through fMove or straight onto the step, and both ways share the same
 * helpers so that they agree.
 */
#include "G4Transportation.hh"

#include "G4LogicalVolume.hh"
#include "G4Navigator.hh"
#include "G4Step.hh"
#include "G4VPhysicalVolume.hh"

void G4ParticleChangeForTransport::Initialize(const G4Track& track) {
  G4ParticleChange::Initialize(track);
  // The same change object serves step after step, so the volume of an earlier boundary has to be
  // forgotten here.
  fNextVolume = nullptr;
  fVolumeProposed = false;
}

G4Step* G4ParticleChangeForTransport::UpdateStepForPostStep(G4Step* step) {
  // A flag is needed beside the pointer because a null volume is a valid proposal: outside the
  // world the point's volume, material and couple all become null.
  if (fVolumeProposed) {
    G4StepPoint* post = step->GetPostStepPoint();
    post->SetPhysicalVolume(fNextVolume);
    G4LogicalVolume* logical = fNextVolume ? fNextVolume->GetLogicalVolume() : nullptr;
    post->SetMaterial(logical ? logical->GetMaterial() : nullptr);
    post->SetMaterialCutsCouple(logical ? logical->GetMaterialCutsCouple() : nullptr);
  }
  return G4ParticleChange::UpdateStepForPostStep(step);
}

void G4ParticleChangeForMove::Initialize(const G4Track& track) {
  G4VParticleChange::Initialize(track);
  // Until InitializeMove is called again, this is a move to where the track already is, taking no
  // time.
  InitializeMove(track, track.GetPosition(), false, 0.0);
}

namespace {
// The move applied to the post-step point: where the particle is, the time it took (if it moves
// at all) and the track's weight.
inline void ApplyMove(G4StepPoint* post, const G4ThreeVector& position, G4bool timed,
                      G4double timeTaken, G4double weight) {
  post->SetPosition(position);
  if (timed) {
    post->AddGlobalTime(timeTaken);
    post->AddLocalTime(timeTaken);
  }
  post->SetWeight(weight);
}

// The time a step of this length takes, as the difference of the two times (as a general change
// would apply it).
inline G4double TimeTaken(G4double time, G4double length, G4double velocity) {
  // The subtraction keeps the rounding of the sum: at 1e9 ns doubles are about 1e-7 ns apart, so a
  // step of 1e-9 ns takes no time at all.
  return (time + length / velocity) - time;
}
}  // namespace

G4Step* G4ParticleChangeForMove::UpdateStepForAlongStep(G4Step* step) {
  ApplyMove(step->GetPostStepPoint(), fPosition, fTimed, fTimeTaken, fWeight);
  // An alive status is not written, so it cannot overwrite another status already set on the
  // track.
  if (fStatus != fAlive) step->GetTrack()->SetTrackStatus(fStatus);
  return step;
}

G4Transportation::G4Transportation(G4int verbosity)
    : G4VProcess("Transportation", fTransportation),
      fNavigator(G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()) {
  enableAtRestDoIt = false;
  verboseLevel = verbosity;
  pParticleChange = &fChange;
}

G4Transportation::G4Transportation(const G4Transportation& other)
    : G4VProcess(other),
      fNavigator(G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()) {
  // The base copy constructor has aimed the pointer at aParticleChange, which knows nothing of
  // volumes.
  pParticleChange = &fChange;
}

void G4Transportation::StartTracking(G4Track* track) {
  G4VProcess::StartTracking(track);
  fGeometryLimited = false;
}

G4double G4Transportation::AlongStepGetPhysicalInteractionLength(
    const G4Track& track, G4double, G4double currentMinimumStep, G4double& currentSafety,
    G4GPILSelection* selection) {
  *selection = CandidateForSelection;
  return ProposeAlongStep(track, currentMinimumStep, currentSafety);
}

G4double G4Transportation::ProposeAlongStep(const G4Track& track, G4double currentMinimumStep,
                                            G4double& currentSafety) {
  G4double safety = 0.0;
  const G4double linear = fNavigator->ComputeStep(
      track.GetPosition(), track.GetMomentumDirection(), currentMinimumStep, safety);
  currentSafety = safety;
  // With a boundary at 5 mm and a current minimum of 8 mm the result is 5 mm and the flag is set;
  // with the boundary at 12 mm it is 8 mm and the flag is clear. A tie counts as a boundary step,
  // so the track is still relocated.
  fGeometryLimited = linear <= currentMinimumStep;
  return fGeometryLimited ? linear : currentMinimumStep;
}

G4VParticleChange* G4Transportation::AlongStepDoIt(const G4Track& track, const G4Step& step) {
  // The geometric length is the step length before multiple scattering turns it into a path.
  const G4double length = step.GetStepLength();
  const G4double velocity = track.GetVelocity();
  // A track with no velocity gets no time added, which also avoids dividing by zero.
  fMove.InitializeMove(track, track.GetPosition() + length * track.GetMomentumDirection(),
                       velocity > 0.0,
                       velocity > 0.0 ? TimeTaken(track.GetGlobalTime(), length, velocity) : 0.0);
  return &fMove;
}

// Has to give the same position, times and weight as AlongStepDoIt followed by the change's
// update, so a change to one belongs in the other.
void G4Transportation::MoveAlongStep(const G4Track& track, G4Step& step) {
  const G4double length = step.GetStepLength();
  const G4double velocity = track.GetVelocity();
  ApplyMove(step.GetPostStepPoint(), track.GetPosition() + length * track.GetMomentumDirection(),
            velocity > 0.0,
            velocity > 0.0 ? TimeTaken(track.GetGlobalTime(), length, velocity) : 0.0,
            track.GetWeight());
}

G4double G4Transportation::PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                                G4ForceCondition* condition) {
  *condition = Forced;
  return DBL_MAX;
}

G4VParticleChange* G4Transportation::PostStepDoIt(const G4Track& track, const G4Step&) {
  // Inside a volume there is nothing to relocate; no change at all spares the loop copying the
  // track into a change and back on every step.
  if (!fGeometryLimited) return nullptr;
  fChange.Initialize(track);
  // The navigator is given the track's own position, so the track must already stand at the end of
  // the step.
  G4VPhysicalVolume* next =
      fNavigator->LocateAfterBoundary(track.GetPosition(), track.GetMomentumDirection());
  fChange.SetNextVolume(next);
  if (next == nullptr) fChange.ProposeTrackStatus(fStopAndKill);
  // Cleared once used, so the track is not relocated again before a new proposal finds a boundary.
  fGeometryLimited = false;
  return &fChange;
}
