// The stepping loop: one call of Stepping() moves the current track by one step, in the order of
// docs/engine.md. It owns the one G4Step the engine uses.
#pragma once

#include <cstdint>
#include <vector>

#include "G4ForceCondition.hh"
#include "G4Step.hh"
#include "G4StepStatus.hh"
#include "G4Types.hh"

class G4Track;
class G4VParticleChange;
class G4VProcess;
class G4ProcessVector;
class G4UserSteppingAction;
class G4Transportation;
class G4Navigator;
class G4ProcessManager;

class G4SteppingManager {
 public:
  G4SteppingManager();
  ~G4SteppingManager();
  G4SteppingManager(const G4SteppingManager&) = delete;
  G4SteppingManager& operator=(const G4SteppingManager&) = delete;

  // Prepares the first step of a track: locates it, tells the processes a new track starts.
  // A track outside the world is killed (and the caller warned through the return value).
  G4bool SetInitialStep(G4Track* track);
  // One step; returns the track status after it.
  G4StepStatus Stepping();
  // The track is finished: processes are told.
  void EndTracking();

  void SetUserAction(G4UserSteppingAction* action);
  G4UserSteppingAction* GetUserAction() const { return fUserSteppingAction; }
  G4Step* GetStep() const { return fStep; }
  G4Track* GetTrack() const { return fTrack; }
  // Secondaries of the whole current track that were not killed in the stepping action.
  G4TrackVector* GetSecondary() { return &fTrackSecondaries; }
  void SetVerboseLevel(G4int level) { fVerbose = level; }

 private:
  void GetProcessVectors();
  G4double DefinePhysicalStepLength();
  void InvokeAlongStepDoItProcs();
  void InvokePostStepDoItProcs();
  // The post-step pass for the process of DoIt index i: its count cleared if it limited the
  // step, its action if it is due.
  [[gnu::always_inline]] inline void VisitPostStep(std::size_t i);
  void InvokeAtRestDoItProcs();
  // A flying particle with no kinetic energy left waits for its at-rest processes, or ends.
  void StopIfNoEnergyLeft();
  void CollectSecondaries(const G4VProcess* creator, G4VParticleChange* change);
  // After a step of zero length (not at rest): counts it, and stops a track stuck on a boundary.
  void CheckStuckTrack();

  G4Step* fStep;
  G4Track* fTrack = nullptr;
  G4UserSteppingAction* fUserSteppingAction = nullptr;
  G4Navigator* fNavigator;
  G4Transportation* fTransportation = nullptr;
  G4bool fPlainTransportation = false;   // a G4Transportation, not a kind of it
  G4ProcessManager* fManager = nullptr;  // of the current track's particle

  // Process lists of the current particle (the manager's, not copies).
  G4ProcessVector* fAtRestGPIL = nullptr;
  G4ProcessVector* fAtRestDoIt = nullptr;
  G4ProcessVector* fAlongGPIL = nullptr;
  G4ProcessVector* fAlongDoIt = nullptr;
  G4ProcessVector* fPostGPIL = nullptr;
  G4ProcessVector* fPostDoIt = nullptr;
  // Per process manager met so far: the along-step list in which its transportation was found.
  struct TransportFound {
    const G4ProcessManager* manager;
    std::vector<G4VProcess*> alongDoIt;
    G4Transportation* transportation;
  };
  std::vector<TransportFound> fTransportFound;
  // Force condition of each post-step process (DoIt order), reused every step.
  std::vector<G4ForceCondition> fPostConditions;
  std::vector<G4ForceCondition> fAtRestConditions;

  G4StepStatus fStepStatus = fUndefined;
  G4VProcess* fSelectedPostStep = nullptr;  // the discrete process that limited the step
  std::size_t fSelectedIndex = 0;           // its GPIL index
  // Post-step processes (bit i: DoIt index i) that act or limited the step; beyond the bits,
  // every process is visited.
  static constexpr std::size_t kVisitBits = 64;
  static std::uint64_t VisitBit(std::size_t i) {
    return i < kVisitBits ? std::uint64_t{1} << i : 0;
  }
  std::uint64_t fPostToVisit = 0;
  // Forced, ExclusivelyForced or StronglyForced: the action is due whatever limited the step.
  static G4bool IsForced(G4ForceCondition c) {
    constexpr unsigned kForced = 1u << Forced | 1u << ExclusivelyForced | 1u << StronglyForced;
    return ((1u << unsigned(c)) & kForced) != 0;
  }
  G4VProcess* fSelectedAtRest = nullptr;
  G4double fPreviousStepSize = 0.0;
  G4double fSafety = 0.0;
  G4int fZeroSteps = 0;
  G4TrackVector fTrackSecondaries;
  G4int fVerbose = 0;
};
