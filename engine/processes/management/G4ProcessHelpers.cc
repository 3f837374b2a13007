// The helper bases of G4VProcess: step-length proposals from a mean free path, a mean life or a
// continuous step limit.
#include "G4VContinuousDiscreteProcess.hh"
#include "G4VContinuousProcess.hh"
#include "G4VDiscreteProcess.hh"
#include "G4VRestDiscreteProcess.hh"
#include "G4VRestProcess.hh"

namespace {
// n tau at rest; a zero mean life acts at once.
G4double RestProposal(G4double n, G4double tau) {
  // DBL_MAX stands for a mean life that never ends and is passed on as it is. Multiplied, it would
  // overflow to infinity for n = 2 and shrink to half of DBL_MAX for n = 0.5.
  if (tau >= DBL_MAX) return DBL_MAX;
  // With n = 0.5 and tau = 2200 the proposal is 1100; a zero or negative tau gives 0.
  return tau > 0.0 ? n * tau : 0.0;
}
}  // namespace

G4VDiscreteProcess::G4VDiscreteProcess(const G4String& name, G4ProcessType type)
    : G4VProcess(name, type) {
  // G4ProcessManager::AddProcess reads the enabled parts once, at registration, and files a
  // disabled one as ordInActive. The flags therefore have to be set by the time the process is
  // added.
  enableAtRestDoIt = false;
  enableAlongStepDoIt = false;
}

G4double G4VDiscreteProcess::PostStepGetPhysicalInteractionLength(const G4Track& track,
                                                                  G4double previousStepSize,
                                                                  G4ForceCondition* condition) {
  // A negative count means that no sample is pending. One still in hand is kept, so a step limited
  // by something else does not start the draw over.
  if (theNumberOfInteractionLengthLeft < 0.0) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  // NotForced is written first because GetMeanFreePath receives the same pointer and may put
  // another condition there; in the reverse order its choice would be lost.
  return DiscreteProposal(GetMeanFreePath(track, previousStepSize, condition));
}

G4VParticleChange* G4VDiscreteProcess::PostStepDoIt(const G4Track&, const G4Step&) {
  // The interaction has used up the sample; clearing it makes the next post-step proposal draw a
  // new one. An override that neither calls this method nor clears the count itself would go on
  // with the old sample.
  ClearNumberOfInteractionLengthLeft();
  return pParticleChange;
}

G4VContinuousDiscreteProcess::G4VContinuousDiscreteProcess(const G4String& name,
                                                           G4ProcessType type)
    : G4VProcess(name, type) {
  // Only the part at rest is switched off; the along-step and post-step parts are both left as the
  // base class has them.
  enableAtRestDoIt = false;
}

G4double G4VContinuousDiscreteProcess::PostStepGetPhysicalInteractionLength(
    const G4Track& track, G4double previousStepSize, G4ForceCondition* condition) {
  // The sample belongs to the discrete part alone: the along-step proposal below neither draws nor
  // clears it.
  if (theNumberOfInteractionLengthLeft < 0.0) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  return DiscreteProposal(GetMeanFreePath(track, previousStepSize, condition));
}

G4VParticleChange* G4VContinuousDiscreteProcess::PostStepDoIt(const G4Track&, const G4Step&) {
  // Only the discrete interaction ends the sample; steps cut short by the continuous limit leave
  // it pending.
  ClearNumberOfInteractionLengthLeft();
  return pParticleChange;
}

G4double G4VContinuousDiscreteProcess::AlongStepGetPhysicalInteractionLength(
    const G4Track& track, G4double previousStepSize, G4double currentMinimumStep,
    G4double& currentSafety, G4GPILSelection* selection) {
  // The limit is computed before the selection is copied out, so GetContinuousStepLimit can still
  // call SetGPILSelection and have it count for this very step.
  const G4double limit =
      GetContinuousStepLimit(track, previousStepSize, currentMinimumStep, currentSafety);
  *selection = valueGPILSelection;
  return limit;
}

G4VRestDiscreteProcess::G4VRestDiscreteProcess(const G4String& name, G4ProcessType type)
    : G4VProcess(name, type) {
  // Decay is the typical case: it can happen in flight or at rest, but does nothing along the
  // step.
  enableAlongStepDoIt = false;
}

G4double G4VRestDiscreteProcess::PostStepGetPhysicalInteractionLength(
    const G4Track& track, G4double previousStepSize, G4ForceCondition* condition) {
  if (theNumberOfInteractionLengthLeft < 0.0) ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  return DiscreteProposal(GetMeanFreePath(track, previousStepSize, condition));
}

G4VParticleChange* G4VRestDiscreteProcess::PostStepDoIt(const G4Track&, const G4Step&) {
  ClearNumberOfInteractionLengthLeft();
  return pParticleChange;
}

G4double G4VRestDiscreteProcess::AtRestGetPhysicalInteractionLength(const G4Track& track,
                                                                    G4ForceCondition* condition) {
  // Drawn afresh on each call, without the test for a negative count used in flight, so a
  // remainder counted in mean free paths is not reused as a number of mean lives.
  ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  currentInteractionLength = GetMeanLifeTime(track, condition);
  // The same count that measures mean free paths in flight is here a number of mean lives, so the
  // result is a time, not a length.
  return RestProposal(theNumberOfInteractionLengthLeft, currentInteractionLength);
}

G4VParticleChange* G4VRestDiscreteProcess::AtRestDoIt(const G4Track&, const G4Step&) {
  // Leaves no count from the rest state behind for a later proposal in flight.
  ClearNumberOfInteractionLengthLeft();
  return pParticleChange;
}

G4VRestProcess::G4VRestProcess(const G4String& name, G4ProcessType type)
    : G4VProcess(name, type) {
  // With both other parts off, AddProcess can give such a process an ordering only for the part at
  // rest.
  enableAlongStepDoIt = false;
  enablePostStepDoIt = false;
}

G4double G4VRestProcess::AtRestGetPhysicalInteractionLength(const G4Track& track,
                                                            G4ForceCondition* condition) {
  ResetNumberOfInteractionLengthLeft();
  *condition = NotForced;
  currentInteractionLength = GetMeanLifeTime(track, condition);
  return RestProposal(theNumberOfInteractionLengthLeft, currentInteractionLength);
}

G4VParticleChange* G4VRestProcess::AtRestDoIt(const G4Track&, const G4Step&) {
  ClearNumberOfInteractionLengthLeft();
  return pParticleChange;
}

G4VContinuousProcess::G4VContinuousProcess(const G4String& name, G4ProcessType type)
    : G4VProcess(name, type) {
  // No random sample is involved in this base: the step limit is all it proposes, so it has no
  // count to draw or clear.
  enableAtRestDoIt = false;
  enablePostStepDoIt = false;
}

G4double G4VContinuousProcess::AlongStepGetPhysicalInteractionLength(
    const G4Track& track, G4double previousStepSize, G4double currentMinimumStep,
    G4double& currentSafety, G4GPILSelection* selection) {
  // As in the continuous-discrete base, the selection is read after this call so that the call may
  // change it.
  const G4double limit =
      GetContinuousStepLimit(track, previousStepSize, currentMinimumStep, currentSafety);
  *selection = valueGPILSelection;
  return limit;
}
