// The run manager: holds the user's detector, physics list and actions, initialises the engine
// (geometry, physics once, couples and tables for what changed) and runs events. One instance per
// process, reached with GetRunManager().
//
// Re-initialisation: set the state back to G4State_PreInit, register a new detector (or call
// DefineWorldVolume with a new world), then Initialize again. The physics list is constructed
// only once; the physics tables are rebuilt for new or changed material-cuts couples only.
//
// Threads: with SetNumberOfThreads(n > 1) and the actions given by a G4VUserActionInitialization,
// the primaries of every event are shared out among n worker threads (the main thread makes the
// event and waits). Each worker tracks with copies of the processes over the master's tables,
// its own navigator and its own actions. Every primary draws from a random stream of its own,
// seeded from the event and its index, so the result does not depend on the number of threads
// or on which thread took which primary; it differs from the run on one thread, which draws
// everything from one stream (unless SetSeedPerPrimary). Primaries keep the track IDs 1..N;
// secondaries get unique IDs in no fixed order. Actions given directly (SetUserAction) always
// run on one thread.
#pragma once

#include <atomic>
#include <cfloat>
#include <functional>
#include <vector>

#include "G4Types.hh"

class G4VUserDetectorConstruction;
class G4VUserPhysicsList;
class G4VUserPrimaryGeneratorAction;
class G4UserSteppingAction;
class G4UserEventAction;
class G4UserTrackingAction;
class G4UserRunAction;
class G4VPhysicalVolume;
class G4EventManager;
class G4Event;
class G4Run;
class G4VUserActionInitialization;
class G4ParticleDefinition;

class G4RunManager {
 public:
  static G4RunManager* GetRunManager();

  // A second run manager is refused with a fatal exception.
  G4RunManager();
  virtual ~G4RunManager();
  G4RunManager(const G4RunManager&) = delete;
  G4RunManager& operator=(const G4RunManager&) = delete;

  void SetUserInitialization(G4VUserDetectorConstruction* detector);
  void SetUserInitialization(G4VUserPhysicsList* physicsList);
  // The actions then come from it (see the class comment); the run manager does not own it.
  void SetUserInitialization(G4VUserActionInitialization* actions);
  const G4VUserActionInitialization* GetUserActionInitialization() const { return fActionInit; }
  // Worker threads of the next runs (1: the event loop on the calling thread).
  void SetNumberOfThreads(G4int n);
  G4int GetNumberOfThreads() const { return fThreads; }
  // Not in the toolkit. On: with the actions of a G4VUserActionInitialization, a run on one
  // thread shares its primaries out too (to one worker), so every primary draws from its own
  // stream and the result is the same on any number of threads.
  void SetSeedPerPrimary(G4bool on) { fSeedPerPrimary = on; }
  G4bool GetSeedPerPrimary() const { return fSeedPerPrimary; }
  // Not in the toolkit. While workers track an event, called on the master thread about every
  // intervalSeconds and once more when they are done, with the event's primaries done so far
  // and their number. It may call AbortRun: the workers stop at their next primary (or track).
  // An exception it throws does the same and then comes out of BeamOn. Empty: none.
  using ProgressHook = std::function<void(const G4Event* event, G4long done, G4long total)>;
  void SetProgressHook(ProgressHook hook, G4double intervalSeconds = 0.05);
  void SetUserAction(G4VUserPrimaryGeneratorAction* action);
  void SetUserAction(G4UserSteppingAction* action);
  void SetUserAction(G4UserEventAction* action);
  void SetUserAction(G4UserTrackingAction* action);
  void SetUserAction(G4UserRunAction* action);

  const G4VUserDetectorConstruction* GetUserDetectorConstruction() const { return fDetector; }
  const G4VUserPhysicsList* GetUserPhysicsList() const { return fPhysicsList; }
  const G4VUserPrimaryGeneratorAction* GetUserPrimaryGeneratorAction() const {
    return fGenerator;
  }
  const G4UserSteppingAction* GetUserSteppingAction() const;
  const G4UserEventAction* GetUserEventAction() const;
  const G4UserTrackingAction* GetUserTrackingAction() const;
  const G4UserRunAction* GetUserRunAction() const { return fRunAction; }

  // The world to track in; topologyChanged is accepted for the usual signature.
  void DefineWorldVolume(G4VPhysicalVolume* world, G4bool topologyChanged = true);
  G4VPhysicalVolume* GetWorldVolume() const { return fWorld; }
  void GeometryHasBeenModified() { fGeometryModified = true; }
  void PhysicsHasBeenModified() { fPhysicsModified = true; }

  // Not in the toolkit. The particles the primary generator fires, and the most kinetic energy it
  // gives them [MeV]: Initialize builds the tables of these and of every particle their processes
  // can make in turn, exact up to what such a run can reach, and an event with another primary
  // or a higher energy is refused (fatal exception). None named (the default): every particle's
  // tables over their whole span.
  void SetPrimaryParticles(const std::vector<const G4ParticleDefinition*>& particles,
                           G4double highestEnergy = DBL_MAX);

  // Allowed in PreInit and Idle. Refuses (fatal exception) a missing detector or physics list.
  virtual void Initialize();
  // Runs n events; refuses (fatal exception) before Initialize. A fatal exception inside an
  // event ends the run, leaves the engine Idle and is passed on.
  virtual void BeamOn(G4int numberOfEvents, const char* macroFile = nullptr, G4int nSelect = -1);
  void AbortRun(G4bool softAbort = false);
  void AbortEvent();

  const G4Event* GetCurrentEvent() const { return fCurrentEvent; }
  const G4Run* GetCurrentRun() const { return fCurrentRun; }
  G4EventManager* GetEventManager() const { return fEventManager; }
  void SetVerboseLevel(G4int level) { fVerbose = level; }
  G4int GetVerboseLevel() const { return fVerbose; }
  G4bool IsInitialized() const { return fInitialized; }

 private:
  void InitializeGeometry();
  void InitializePhysics();
  void ProcessEvents(G4int numberOfEvents);
  void FinishEvent(G4int eventIndex);  // counts, returns to GeomClosed, deletes the event
  void BuildActions(G4bool threaded);
  void ProcessEventsThreaded(G4int numberOfEvents);
  void CheckPrimaries(const G4Event* event) const;  // their tables were built

  struct Workers;

  static G4RunManager* fInstance;

  G4VUserDetectorConstruction* fDetector = nullptr;
  G4VUserPhysicsList* fPhysicsList = nullptr;
  G4VUserPrimaryGeneratorAction* fGenerator = nullptr;
  G4UserRunAction* fRunAction = nullptr;
  G4EventManager* fEventManager = nullptr;
  G4VPhysicalVolume* fWorld = nullptr;
  G4bool fDetectorNeedsConstruct = false;
  G4bool fGeometryModified = true;
  G4bool fPhysicsModified = false;
  std::vector<const G4ParticleDefinition*> fPrimaries;  // empty: every particle
  G4double fPrimaryEnergy = DBL_MAX;                    // [MeV]
  G4bool fInitialized = false;
  std::atomic<G4bool> fRunAborted{false};
  G4VUserActionInitialization* fActionInit = nullptr;
  G4bool fBuiltForMaster = false;    // BuildForMaster was called
  G4bool fBuiltSequential = false;   // Build was called on this thread
  G4int fThreads = 1;
  G4bool fSeedPerPrimary = false;
  ProgressHook fProgressHook;
  G4double fProgressInterval = 0.05;  // [s]
  Workers* fWorkers = nullptr;       // the workers of the current threaded run
  G4Event* fCurrentEvent = nullptr;
  G4Run* fCurrentRun = nullptr;
  G4int fRunCounter = 0;
  G4int fVerbose = 0;
};
