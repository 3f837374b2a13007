// A physics process, as the stepping loop sees it (docs/engine.md): three optional parts
// (at rest, along the step, after the step), each a step-length proposal (GetPhysicalInteraction
// Length) and an action (DoIt) that fills a particle change.
//
// Interaction-length bookkeeping of discrete processes: a process samples its number of
// interaction lengths left, n = -ln(u), when it has none (n < 0), sets currentInteractionLength
// to its mean free path and proposes n * currentInteractionLength. The stepping loop does the
// rest: it subtracts each step's true length from n of every post-step process just before the
// process's next proposal (SubtractNumberOfInteractionLengthLeft), and when the process that
// limited the step acts it clears n (ClearNumberOfInteractionLengthLeft) so that the next
// proposal samples afresh. A process therefore must not subtract previousStepSize itself, and
// only a proposal draws a new n.
#pragma once

#include <cfloat>
#include <iosfwd>
#include <vector>

#include "G4ForceCondition.hh"
#include "G4GPILSelection.hh"
#include "G4ParticleChange.hh"
#include "G4ProcessType.hh"
#include "G4Types.hh"

class G4ParticleDefinition;
class G4ProcessManager;
class G4MaterialCutsCouple;
class G4Step;
class G4Track;
class G4SteppingManager;

class G4VProcess {
 public:
  G4VProcess(const G4String& name = "NoName", G4ProcessType type = fNotDefined);
  virtual ~G4VProcess() = default;
  G4VProcess& operator=(const G4VProcess&) = delete;

  // A copy for a worker thread of a threaded run, made after the master's tables are built: it
  // reads those tables and shares nothing that changes while a track is followed. Null for a
  // process that cannot be copied; a threaded run with one refuses to start.
  virtual G4VProcess* CloneForWorker() const { return nullptr; }

  // Step limitation; DBL_MAX means no limit.
  virtual G4double PostStepGetPhysicalInteractionLength(const G4Track& track,
                                                        G4double previousStepSize,
                                                        G4ForceCondition* condition) = 0;
  virtual G4double AlongStepGetPhysicalInteractionLength(const G4Track& track,
                                                         G4double previousStepSize,
                                                         G4double currentMinimumStep,
                                                         G4double& currentSafety,
                                                         G4GPILSelection* selection) = 0;
  virtual G4double AtRestGetPhysicalInteractionLength(const G4Track& track,
                                                      G4ForceCondition* condition) = 0;

  virtual G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) = 0;
  virtual G4VParticleChange* AlongStepDoIt(const G4Track& track, const G4Step& step) = 0;
  virtual G4VParticleChange* AtRestDoIt(const G4Track& track, const G4Step& step) = 0;

  // An along-step action that changes only the post-step point (energy, weight, direction,
  // position), the step's length and deposit and the track's status, and makes no secondaries,
  // may be applied to the step at once: the stepping loop then calls ApplyAlongStep instead of
  // AlongStepDoIt and the change's update (the same result, without a particle change filled and
  // applied at every step).
  G4bool AppliesAlongStepDirectly() const { return fAppliesAlongStepDirectly; }
  virtual void ApplyAlongStep(const G4Track& track, G4Step& step);

  virtual G4bool IsApplicable(const G4ParticleDefinition&) { return true; }
  // At G4RunManager::Initialize: Prepare for every particle first, then Build. Tables are built
  // for the couples of G4ProductionCutsTable; a couple whose IsRecalcNeeded() is false is kept.
  virtual void PreparePhysicsTable(const G4ParticleDefinition&) {}
  virtual void BuildPhysicsTable(const G4ParticleDefinition&) {}
  // True when BuildPhysicsTable may run on another thread at the same time as that of other
  // processes (it writes only the process's own tables); such builds share out the cores.
  virtual G4bool CanBuildTablesConcurrently() const { return false; }
  // The particles of the tracks this process can add, whatever the energy: true when `made`
  // lists them all. False (the default) when it cannot tell; a run then needs every particle's
  // tables, as it cannot know which may appear.
  virtual G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const;

  // A new track: forget the interaction lengths of the previous one.
  virtual void StartTracking(G4Track* track);
  virtual void EndTracking() {}

  // Macroscopic cross section [1/mm] of a discrete process; zero for others.
  virtual G4double GetCrossSectionPerVolume(G4double kineticEnergy,
                                            const G4MaterialCutsCouple* couple);

  const G4String& GetProcessName() const { return theProcessName; }
  void SetProcessName(const G4String& name) { theProcessName = name; }
  G4ProcessType GetProcessType() const { return theProcessType; }
  void SetProcessType(G4ProcessType type) { theProcessType = type; }
  G4int GetProcessSubType() const { return theProcessSubType; }
  void SetProcessSubType(G4int subType) { theProcessSubType = subType; }
  static const G4String& GetProcessTypeName(G4ProcessType type);

  G4double GetNumberOfInteractionLengthLeft() const { return theNumberOfInteractionLengthLeft; }
  G4double GetTotalNumberOfInteractionLengthTraversed() const;
  G4double GetCurrentInteractionLength() const { return currentInteractionLength; }

  G4bool isAtRestDoItIsEnabled() const { return enableAtRestDoIt; }
  G4bool isAlongStepDoItIsEnabled() const { return enableAlongStepDoIt; }
  G4bool isPostStepDoItIsEnabled() const { return enablePostStepDoIt; }

  virtual void SetProcessManager(const G4ProcessManager* manager) { aProcessManager = manager; }
  virtual const G4ProcessManager* GetProcessManager() { return aProcessManager; }

  void SetVerboseLevel(G4int level) { verboseLevel = level; }
  G4int GetVerboseLevel() const { return verboseLevel; }
  virtual void DumpInfo() const;
  virtual void ProcessDescription(std::ostream& out) const;

  G4bool operator==(const G4VProcess& right) const { return this == &right; }
  G4bool operator!=(const G4VProcess& right) const { return this != &right; }

 protected:
  // For CloneForWorker: copies the settings and the interaction-length state; the particle
  // change is a fresh one of the copy's own, and the copy is in no process manager yet.
  G4VProcess(const G4VProcess& other);

  // n = -ln(u), u uniform in (0, 1].
  void ResetNumberOfInteractionLengthLeft();
  void SubtractNumberOfInteractionLengthLeft(G4double previousStepSize);
  void ClearNumberOfInteractionLengthLeft() {
    theInitialNumberOfInteractionLength = -1.0;
    theNumberOfInteractionLengthLeft = -1.0;
  }
  // A discrete proposal from this step's mean free path [mm] (kept as currentInteractionLength):
  // n times it, or no limit where the process cannot act (no mean free path).
  G4double DiscreteProposal(G4double meanFreePath) {
    currentInteractionLength = meanFreePath;
    if (meanFreePath <= 0.0 || meanFreePath >= DBL_MAX) return DBL_MAX;
    return theNumberOfInteractionLengthLeft * meanFreePath;
  }

  const G4ProcessManager* aProcessManager = nullptr;
  G4VParticleChange* pParticleChange = nullptr;
  G4ParticleChange aParticleChange;
  G4double theNumberOfInteractionLengthLeft = -1.0;
  G4double currentInteractionLength = -1.0;
  G4double theInitialNumberOfInteractionLength = -1.0;
  G4String theProcessName;
  G4ProcessType theProcessType;
  G4int theProcessSubType = -1;
  G4double thePILfactor = 1.0;
  G4bool enableAtRestDoIt = true;
  G4bool enableAlongStepDoIt = true;
  G4bool enablePostStepDoIt = true;
  G4bool fAppliesAlongStepDirectly = false;  // set by a process whose ApplyAlongStep does it
  G4int verboseLevel = 0;

 private:
  // The loop does the interaction-length bookkeeping (see the class comment).
  friend class G4SteppingManager;
};
