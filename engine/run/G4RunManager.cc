/*
 * Takes a simulation from setup to its last event. Initialize builds the geometry and then the
 * physics tables that depend on it; BeamOn needs that to have succeeded and runs numbered events,
 * either in sequence on the calling thread or with each event shared among worker threads. In a
 * threaded run the master generates the primaries, hands them out and merges the trajectories,
 * while the workers track with their own process copies, event managers and user actions. Master
 * and workers meet in one Workers object under a single mutex, and an exception in a worker is
 * stored there until the master rethrows it. Both entry points move the state manager along and
 * put it back when something throws.
 */
#include "G4RunManager.hh"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "G4Event.hh"
#include "G4EventManager.hh"
#include "G4Exception.hh"
#include "G4Navigator.hh"
#include "G4ProductionCutsTable.hh"
#include "G4ParticleDefinition.hh"
#include "G4ParticleTable.hh"
#include "G4PrimaryVertex.hh"
#include "G4ProcessManager.hh"
#include "G4Run.hh"
#include "G4Threading.hh"
#include "G4TrajectoryContainer.hh"
#include "G4UserEventAction.hh"
#include "G4UserSteppingAction.hh"
#include "G4UserTrackingAction.hh"
#include "G4VProcess.hh"
#include "G4VTrajectory.hh"
#include "G4VUserActionInitialization.hh"
#include "Randomize.hh"
#include "G4StateManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4TrackingManager.hh"
#include "G4UserRunAction.hh"
#include "G4VPhysicalVolume.hh"
#include "G4VUserDetectorConstruction.hh"
#include "G4VUserPhysicsList.hh"
#include "G4VUserPrimaryGeneratorAction.hh"
#include "G4ios.hh"

G4RunManager* G4RunManager::fInstance = nullptr;

G4RunManager* G4RunManager::GetRunManager() { return fInstance; }

G4RunManager::G4RunManager() {
  if (fInstance != nullptr) {
    G4Exception("G4RunManager::G4RunManager", "RUN001", FatalException,
                "a run manager exists already; use G4RunManager::GetRunManager()");
  }
  fInstance = this;
  fEventManager = new G4EventManager();
  G4StateManager::GetStateManager()->SetNewState(G4State_PreInit);
}

// Deletes the event manager, which the constructor made. The detector, physics list and user
// actions set from outside are not deleted here, so their lifetime is the caller's concern.
G4RunManager::~G4RunManager() {
  delete fEventManager;
  if (fInstance == this) fInstance = nullptr;
}

void G4RunManager::SetUserInitialization(G4VUserDetectorConstruction* detector) {
  fDetector = detector;
  // A new detector makes the next Initialize call Construct, even if a world exists. A null one
  // asks for no construction, so a world defined earlier stays in use.
  fDetectorNeedsConstruct = detector != nullptr;
  fGeometryModified = true;
}

void G4RunManager::SetUserInitialization(G4VUserPhysicsList* physicsList) {
  // Giving the same list again leaves the flag as it was, so that alone does not force the tables
  // to be rebuilt.
  if (physicsList != fPhysicsList) fPhysicsModified = true;
  fPhysicsList = physicsList;
}

void G4RunManager::SetUserInitialization(G4VUserActionInitialization* actions) {
  fActionInit = actions;
  // Both flags belong to the previous object. Clearing them makes the next BeamOn call
  // BuildForMaster or Build on the new one.
  fBuiltForMaster = false;
  fBuiltSequential = false;
}

// Zero and negative counts become 1.
void G4RunManager::SetNumberOfThreads(G4int n) { fThreads = std::max(1, n); }

void G4RunManager::SetProgressHook(ProgressHook hook, G4double intervalSeconds) {
  fProgressHook = std::move(hook);
  // The floor of one millisecond keeps the wait loop in ProcessEventsThreaded from spinning: 0
  // becomes 0.001. Not a number also gives 0.001, because std::max returns its first argument when
  // the comparison is false.
  fProgressInterval = std::max(0.001, intervalSeconds);
}

// The generator and the run action are kept here because this class calls them itself; the other
// actions are passed on to the event manager. The generator runs on the master thread in threaded
// runs too.
void G4RunManager::SetUserAction(G4VUserPrimaryGeneratorAction* action) { fGenerator = action; }
void G4RunManager::SetUserAction(G4UserSteppingAction* action) {
  fEventManager->SetUserAction(action);
}
void G4RunManager::SetUserAction(G4UserEventAction* action) {
  fEventManager->SetUserAction(action);
}
void G4RunManager::SetUserAction(G4UserTrackingAction* action) {
  fEventManager->SetUserAction(action);
}
void G4RunManager::SetUserAction(G4UserRunAction* action) { fRunAction = action; }

const G4UserSteppingAction* G4RunManager::GetUserSteppingAction() const {
  return fEventManager->GetUserSteppingAction();
}
const G4UserEventAction* G4RunManager::GetUserEventAction() const {
  return fEventManager->GetUserEventAction();
}
const G4UserTrackingAction* G4RunManager::GetUserTrackingAction() const {
  return fEventManager->GetUserTrackingAction();
}

// Reached from InitializeGeometry with the constructed world, or called directly with a finished
// one. The unnamed flag is ignored.
void G4RunManager::DefineWorldVolume(G4VPhysicalVolume* world, G4bool) {
  if (world == nullptr) {
    G4Exception("G4RunManager::DefineWorldVolume", "RUN101", FatalErrorInArgument,
                "the world volume is null");
  }
  if (world->GetMotherLogical() != nullptr) {
    G4Exception("G4RunManager::DefineWorldVolume", "RUN102", FatalErrorInArgument,
                ("volume \"" + world->GetName() + "\" is placed in a mother; it cannot be the world")
                    .c_str());
  }
  fWorld = world;
  // A world given directly takes the place of a pending Construct, so Initialize will not build
  // the detector over it.
  fDetectorNeedsConstruct = false;
  fGeometryModified = true;
  G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()->SetWorldVolume(
      world);
}

// Replaces the earlier list and skips null entries. The list reaches the physics tables at the
// next Initialize, so call this first. A negative or infinite energy becomes DBL_MAX as well,
// while 0 is kept as a limit.
void G4RunManager::SetPrimaryParticles(
    const std::vector<const G4ParticleDefinition*>& particles, G4double highestEnergy) {
  fPrimaries.clear();
  for (const G4ParticleDefinition* particle : particles) {
    if (particle != nullptr) fPrimaries.push_back(particle);
  }
  // not a number is no energy to build for: the whole span
  fPrimaryEnergy = highestEnergy >= 0. && highestEnergy < DBL_MAX ? highestEnergy : DBL_MAX;
}

// Runs after GeneratePrimaries and before tracking, so a primary without suitable tables is
// reported before a step is made with it. With no particles named in SetPrimaryParticles, nothing
// is checked.
void G4RunManager::CheckPrimaries(const G4Event* event) const {
  if (fPrimaries.empty()) return;
  for (G4int k = 0; k < event->GetNumberOfStoredVertices(); ++k) {
    G4int copies = 0;
    const G4PrimaryVertex* vertex = event->GetStoredVertex(k, &copies);
    for (G4int p = 0; p < vertex->GetNumberOfParticle(); ++p) {
      const G4PrimaryParticle* primary = vertex->GetPrimary(p);
      const G4ParticleDefinition* particle = primary->GetParticleDefinition();
      // A primary without a particle definition has no tables to look up, so it is passed over
      // here.
      if (particle == nullptr) continue;
      if (!fPhysicsList->HasPhysicsTable(particle)) {
        G4Exception("G4RunManager::BeamOn", "RUN303", FatalException,
                    ("event " + std::to_string(event->GetEventID()) + " fires a " +
                     particle->GetParticleName() +
                     ", which has no physics tables: name it in SetPrimaryParticles before "
                     "Initialize")
                        .c_str());
      }
      // NaN passes no comparison: it is refused too
      if (!(primary->GetKineticEnergy() <= fPrimaryEnergy)) {
        // The limit itself is allowed: with tables built to 100 MeV, a primary of 100 MeV passes
        // and one of 100.5 MeV ends here. Dividing by MeV turns the internal unit into the printed
        // one.
        G4ExceptionDescription what;
        what << "event " << event->GetEventID() << " fires a " << particle->GetParticleName()
             << " of " << primary->GetKineticEnergy() / MeV << " MeV, above the "
             << fPrimaryEnergy / MeV
             << " MeV its tables were built for: name a higher energy in SetPrimaryParticles "
                "before Initialize";
        G4Exception("G4RunManager::BeamOn", "RUN304", FatalException, what);
      }
    }
  }
}

// May be called again from Idle, for instance after a change of geometry or cuts;
// InitializePhysics then decides how much to rebuild.
void G4RunManager::Initialize() {
  G4Threading::ClearUpperVectorState();
  G4StateManager* states = G4StateManager::GetStateManager();
  const G4ApplicationState state = states->GetCurrentState();
  if (state != G4State_PreInit && state != G4State_Idle) {
    G4Exception("G4RunManager::Initialize", "RUN201", FatalException,
                ("the engine can only be initialised in the PreInit or Idle state, not in " +
                 G4StateManager::GetStateString(state))
                    .c_str());
  }
  if (fPhysicsList == nullptr) {
    G4Exception("G4RunManager::Initialize", "RUN202", FatalException,
                "no physics list was given (SetUserInitialization)");
  }
  if (fDetector == nullptr && fWorld == nullptr) {
    G4Exception("G4RunManager::Initialize", "RUN203", FatalException,
                "no detector construction or world volume was given");
  }
  states->SetNewState(G4State_Init);
  try {
    // Geometry must come first, because the couple table in InitializePhysics is made from fWorld.
    InitializeGeometry();
    InitializePhysics();
  } catch (...) {
    // After a failure BeamOn refuses to run, but PreInit lets Initialize be tried again. The
    // modified flags are cleared at the very end of InitializePhysics, so a failed attempt does
    // not lose a pending rebuild.
    fInitialized = false;
    states->SetNewState(G4State_PreInit);
    throw;
  }
  fInitialized = true;
  states->SetNewState(G4State_Idle);
}

void G4RunManager::InitializeGeometry() {
  if (fDetectorNeedsConstruct || fWorld == nullptr) {
    G4VPhysicalVolume* world = fDetector->Construct();
    if (world == nullptr) {
      G4Exception("G4RunManager::Initialize", "RUN204", FatalException,
                  "the detector construction returned no world volume");
    }
    DefineWorldVolume(world);
  }
  // Needed when construction was skipped: the navigator is then set back to the top of the
  // existing world.
  G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()->SetWorldVolume(
      fWorld);
}

void G4RunManager::InitializePhysics() {
  // Particles and processes once per process; cuts, couples and tables whenever they changed.
  if (!fPhysicsList->IsConstructed()) fPhysicsList->Construct();
  // The order matters: cuts are set, then the couples are updated from them and the world, and
  // after that the loop asks each couple whether it needs recalculation. A single such couple is
  // enough for a full build.
  fPhysicsList->SetCuts();
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  cuts->UpdateCoupleTable(fWorld);
  G4bool changed = fPhysicsModified;
  for (std::size_t i = 0; i < cuts->GetTableSize(); ++i) {
    if (cuts->GetMaterialCutsCouple(static_cast<G4int>(i))->IsRecalcNeeded()) changed = true;
  }
  if (changed) {
    fPhysicsList->BuildPhysicsTable(fPrimaries, true, fPrimaryEnergy);
    cuts->PhysicsTableUpdated();
  } else {
    // a primary not fired before may lead to particles whose tables were left out
    fPhysicsList->BuildPhysicsTable(fPrimaries, false, fPrimaryEnergy);
  }
  // Cleared after the build, so an exception above leaves both flags as they were.
  fPhysicsModified = false;
  fGeometryModified = false;
}

// Runs one batch of events from Idle and returns to Idle, also when an exception passes through.
// The two unnamed parameters are ignored.
void G4RunManager::BeamOn(G4int numberOfEvents, const char*, G4int) {
  G4Threading::ClearUpperVectorState();
  G4StateManager* states = G4StateManager::GetStateManager();
  if (!fInitialized || states->GetCurrentState() != G4State_Idle) {
    G4Exception("G4RunManager::BeamOn", "RUN301", RunMustBeAborted,
                ("the engine is not initialised (state " +
                 G4StateManager::GetStateString(states->GetCurrentState()) +
                 "); call Initialize before BeamOn")
                    .c_str());
  }
  // Zero or fewer events make no run: no run number is used up and no run action is called.
  if (numberOfEvents <= 0) return;
  // Workers need an action initialization, since each builds its own actions from it; with actions
  // set singly, a run stays sequential even with 8 threads. With fSeedPerPrimary the threaded path
  // is taken for one thread too, with a single worker.
  const G4bool threaded = fActionInit != nullptr && (fThreads > 1 || fSeedPerPrimary);
  // Must precede the generator check, because Build or BuildForMaster may be what sets the
  // generator.
  BuildActions(threaded);
  if (fGenerator == nullptr) {
    G4Exception("G4RunManager::BeamOn", "RUN302", RunMustBeAborted,
                "no primary generator action was given (SetUserAction)");
  }
  fRunAborted = false;
  states->SetNewState(G4State_GeomClosed);
  // The navigator starts the run from the world: a path it kept from the last run may lie in a
  // geometry changed since.
  G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()->SetWorldVolume(
      fWorld);
  // The number rises with each run that gets this far, including one that later fails.
  fCurrentRun = new G4Run(fRunCounter++);
  fCurrentRun->SetNumberOfEventToBeProcessed(numberOfEvents);
  try {
    if (fRunAction != nullptr) fRunAction->BeginOfRunAction(fCurrentRun);
    if (threaded) {
      ProcessEventsThreaded(numberOfEvents);
    } else {
      // one stream for the whole run: the library's normal generator keeps the second value of
      // a pair in a static, so a run would start on what the last run left there and differ
      // from the same run with the same seed in a fresh process
      CLHEP::RandGauss::setFlag(false);
      ProcessEvents(numberOfEvents);
    }
    // Also reached after AbortRun, when fewer events are counted than were asked for. With 100
    // requested and a soft abort during event 10, that event is still finished, so the run holds
    // 11.
    if (fRunAction != nullptr) fRunAction->EndOfRunAction(fCurrentRun);
  } catch (...) {
    // Frees the event that was in progress. Between events the pointer is null, as FinishEvent
    // clears it, and the delete does nothing. The run's end action is not called on this path.
    delete fCurrentEvent;
    fCurrentEvent = nullptr;
    delete fCurrentRun;
    fCurrentRun = nullptr;
    states->SetNewState(G4State_Idle);
    throw;
  }
  delete fCurrentRun;
  fCurrentRun = nullptr;
  states->SetNewState(G4State_Idle);
}

// Closes an event for both the sequential and the threaded loop. The event is deleted here, so a
// pointer to it kept by a user action is dangling afterwards.
void G4RunManager::FinishEvent(G4int i) {
  fCurrentRun->CountEvent();
  G4StateManager::GetStateManager()->SetNewState(G4State_GeomClosed);
  if (fVerbose > 0) {
    G4cout << "\nRun " << fCurrentRun->GetRunID() << ": event " << i << " done" << G4endl;
  }
  delete fCurrentEvent;
  fCurrentEvent = nullptr;
}

void G4RunManager::ProcessEvents(G4int numberOfEvents) {
  G4StateManager* states = G4StateManager::GetStateManager();
  // The abort flag is read between events: setting it does not by itself cut short the one in
  // progress.
  for (G4int i = 0; i < numberOfEvents && !fRunAborted; ++i) {
    fCurrentEvent = new G4Event(i);
    states->SetNewState(G4State_EventProc);
    fGenerator->GeneratePrimaries(fCurrentEvent);
    CheckPrimaries(fCurrentEvent);
    fEventManager->ProcessOneEvent(fCurrentEvent);
    FinishEvent(i);
  }
}

// ---------------------------------------------------------------------------------------------
// Threaded runs

namespace {
// The worker being built: where G4VUserActionInitialization::SetUserAction puts the actions.
struct WorkerActions {
  G4UserRunAction* run = nullptr;
  G4UserEventAction* event = nullptr;
  G4UserTrackingAction* tracking = nullptr;
  G4UserSteppingAction* stepping = nullptr;
  G4VUserPrimaryGeneratorAction* generator = nullptr;  // not used; deleted with the rest
};
// One pointer per thread, so workers that build at the same time fill their own WorkerActions. It
// is set just for the duration of the Build call in Main.
thread_local WorkerActions* tBuilding = nullptr;

// To the worker being built, or else to the run manager.
template <class Action>
void RouteAction(Action* action, Action* WorkerActions::*slot) {
  // Null on the master thread, so what Build or BuildForMaster sets there goes to the run manager.
  // If there is no run manager either, the action is not stored.
  if (tBuilding != nullptr) {
    tBuilding->*slot = action;
  } else if (G4RunManager* rm = G4RunManager::GetRunManager()) {
    rm->SetUserAction(action);
  }
}
}  // namespace

// Each overload names the WorkerActions member for its type, and RouteAction writes through that
// member pointer.
void G4VUserActionInitialization::SetUserAction(G4VUserPrimaryGeneratorAction* action) const {
  RouteAction(action, &WorkerActions::generator);
}
void G4VUserActionInitialization::SetUserAction(G4UserRunAction* action) const {
  RouteAction(action, &WorkerActions::run);
}
void G4VUserActionInitialization::SetUserAction(G4UserEventAction* action) const {
  RouteAction(action, &WorkerActions::event);
}
void G4VUserActionInitialization::SetUserAction(G4UserTrackingAction* action) const {
  RouteAction(action, &WorkerActions::tracking);
}
void G4VUserActionInitialization::SetUserAction(G4UserSteppingAction* action) const {
  RouteAction(action, &WorkerActions::stepping);
}

// The threads of one threaded run. The master hands out one event at a time (a generation
// number under the lock) and waits until every worker has finished its share.
struct G4RunManager::Workers {
  // These five are filled in before the first thread starts and do not change after that, so
  // workers read them without the lock.
  G4VPhysicalVolume* world = nullptr;
  const G4VUserActionInitialization* actions = nullptr;
  const G4Run* run = nullptr;
  G4int storeTrajectory = 0;
  G4int trajectoryLimit = 0;

  // Guards the counters, stop, shared, trajectories and failure. The master touches the
  // trajectories without it only when all workers have reported the event finished or have been
  // joined.
  std::mutex lock;
  std::condition_variable wake;     // workers wait here for an event or the end
  std::condition_variable settled;  // the master waits here
  G4int ready = 0;                  // workers set up (or failed)
  G4int finished = 0;               // workers done with the current event
  G4int generation = 0;             // events handed out
  G4bool stop = false;
  G4EventManager::SharedEvent* shared = nullptr;
  std::vector<G4VTrajectory*> trajectories;  // of the current event, from all workers
  std::exception_ptr failure;                // the first exception of any worker
  std::vector<std::thread> threads;
  // Held by pointer so that an engine keeps its address when the vector grows, as workers already
  // running hold references to theirs.
  std::vector<std::unique_ptr<G4StreamEngine>> engines;  // one per worker

  // Keeps the first error and drops later ones. Marking the current event aborted lets the other
  // workers end early; shared is null during setup and between events, when there is nothing to
  // abort.
  void Fail(std::exception_ptr error) {
    const std::lock_guard<std::mutex> guard(lock);
    if (!failure) failure = error;
    if (shared != nullptr) shared->abort = true;
  }

  // The whole life of a worker thread: set up its own copies, report ready, process its share of
  // each event until stopped, then run its end action and clean up. Exceptions must be caught in
  // here, since one leaving a thread's function ends the program.
  void Main(G4StreamEngine& engine) {
    // A new thread starts with its creator's register state, which may be dirty.
    G4Threading::ClearUpperVectorState();
    G4Threading::SetWorkerThread(true);
    G4Random::SetThreadEngine(&engine);
    G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()->SetWorldVolume(
        world);
    std::vector<G4ProcessManager*> managers;
    WorkerActions built;
    G4EventManager* eventManager = nullptr;
    G4bool setUp = false;
    try {
      // Copies of the master's processes, one per process (shared ones stay shared).
      G4ParticleTable* table = G4ParticleTable::GetParticleTable();
      // Shared by all particles in the loop, so a process used by two of them is copied once and
      // both copied managers point to the same copy.
      std::map<const G4VProcess*, G4VProcess*> copies;
      for (G4int i = 0; i < table->entries(); ++i) {
        const G4ParticleDefinition* particle = table->GetParticle(i);
        const G4ProcessManager* master = particle->GetMasterProcessManager();
        if (master == nullptr) continue;
        const auto id = static_cast<std::size_t>(particle->GetInstanceID());
        // The vector is indexed by instance ID, with null for IDs that have no manager. With 3
        // entries and ID 5, it grows to 6.
        if (managers.size() <= id) managers.resize(id + 1, nullptr);
        managers[id] = master->MakeWorkerCopy(copies);
        if (managers[id] == nullptr) {
          G4String which = "?";
          for (const G4VProcess* process : *master->GetProcessList()) {
            if (copies.count(process) == 0) which = process->GetProcessName();
          }
          G4Exception("G4RunManager::BeamOn", "RUN501", RunMustBeAborted,
                      ("process \"" + which + "\" of " + particle->GetParticleName() +
                       " cannot be copied to a worker thread; run with one thread "
                       "(SetNumberOfThreads(1))")
                          .c_str());
        }
      }
      // The vector itself is registered, not a copy of the pointers, so it must outlive its use by
      // this thread; the cleanup below unregisters it first.
      G4ParticleDefinition::SetThreadProcessManagers(&managers);
      eventManager = new G4EventManager();
      eventManager->GetTrackingManager()->SetStoreTrajectory(storeTrajectory);
      eventManager->SetTrajectoryLimit(trajectoryLimit);
      tBuilding = &built;
      actions->Build();
      tBuilding = nullptr;
      if (built.event != nullptr) eventManager->SetUserAction(built.event);
      if (built.tracking != nullptr) eventManager->SetUserAction(built.tracking);
      if (built.stepping != nullptr) eventManager->SetUserAction(built.stepping);
      if (built.run != nullptr) built.run->BeginOfRunAction(run);
      // Set last, so a worker whose setup or begin-of-run action threw processes no event and
      // skips its end-of-run action.
      setUp = true;
    } catch (...) {
      // Build may have thrown before the reset above, and the pointer must not stay on a local
      // variable.
      tBuilding = nullptr;
      Fail(std::current_exception());
    }
    {
      const std::lock_guard<std::mutex> guard(lock);
      // A failed worker is counted too, or the master would wait for it forever.
      ++ready;
    }
    settled.notify_all();

    G4int seen = 0;
    for (;;) {
      G4EventManager::SharedEvent* event = nullptr;
      {
        std::unique_lock<std::mutex> guard(lock);
        // Comparing generation with seen makes spurious wake-ups harmless and catches an event
        // handed out before this worker began to wait. For the first event generation is 1 and
        // seen is 0.
        wake.wait(guard, [&] { return stop || generation != seen; });
        // Stop takes effect when no event is outstanding; one already handed out is processed
        // first.
        if (generation == seen) break;  // stopped
        seen = generation;
        event = shared;
      }
      std::vector<G4VTrajectory*> mine;
      if (setUp) {
        try {
          eventManager->ProcessSharedEvent(*event, engine, mine);
        } catch (...) {
          Fail(std::current_exception());
        }
      }
      {
        const std::lock_guard<std::mutex> guard(lock);
        // Added under the same lock as the count, so the master finds every trajectory once
        // finished has reached the number of workers. After an exception, those collected so far
        // are still handed over and later deleted.
        trajectories.insert(trajectories.end(), mine.begin(), mine.end());
        ++finished;
      }
      settled.notify_all();
    }

    try {
      // Runs on the worker after the last event. An error here is stored and reaches the master
      // after Stop has joined the threads.
      if (setUp && built.run != nullptr) built.run->EndOfRunAction(run);
    } catch (...) {
      Fail(std::current_exception());
    }
    // The event manager goes before the actions it was given.
    delete eventManager;
    delete built.run;
    delete built.event;
    delete built.tracking;
    delete built.stepping;
    delete built.generator;
    // Unregistered before the managers are deleted, so the thread is not left pointing at freed
    // memory.
    G4ParticleDefinition::SetThreadProcessManagers(nullptr);
    for (G4ProcessManager* manager : managers) delete manager;
    G4Random::SetThreadEngine(nullptr);
  }

  // Ends every worker (after its end-of-run action) and waits for it.
  void Stop() {
    {
      const std::lock_guard<std::mutex> guard(lock);
      // Set under the lock so that a worker between testing its condition and going to sleep
      // cannot miss the wake-up. A second call finds the thread list empty and joins nothing, so
      // the explicit call and the one in Release can both happen.
      stop = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
    threads.clear();
  }

  void RethrowFailure() {
    std::exception_ptr error;
    {
      const std::lock_guard<std::mutex> guard(lock);
      // Taking the error out leaves failure null, so it is reported once and the throw happens
      // without the lock.
      std::swap(error, failure);
    }
    if (error) std::rethrow_exception(error);
  }
};

// Calls each build method once per action initialization. A sequential run followed by a threaded
// one calls Build and then BuildForMaster; further runs of either kind call neither here, though
// each new worker calls Build for itself.
void G4RunManager::BuildActions(G4bool threaded) {
  if (fActionInit == nullptr) return;
  if (threaded && !fBuiltForMaster) {
    fActionInit->BuildForMaster();
    fBuiltForMaster = true;
  } else if (!threaded && !fBuiltSequential) {
    fActionInit->Build();
    fBuiltSequential = true;
  }
}

// The threads are made for this run and joined before it returns. Events go one at a time: the
// next is not generated until every worker has finished with the current one.
void G4RunManager::ProcessEventsThreaded(G4int numberOfEvents) {
  Workers workers;
  workers.world = fWorld;
  workers.actions = fActionInit;
  workers.run = fCurrentRun;
  workers.storeTrajectory = fEventManager->GetTrackingManager()->GetStoreTrajectory();
  workers.trajectoryLimit = fEventManager->GetTrajectoryLimit();
  fWorkers = &workers;
  struct Release {  // the workers end whatever way this function is left
    G4RunManager* rm;
    Workers& w;
    ~Release() {
      // Threads are joined first, because a running worker may still add trajectories. Those
      // already given to an event have left the vector and are not deleted here.
      w.Stop();
      for (G4VTrajectory* trajectory : w.trajectories) delete trajectory;
      rm->fWorkers = nullptr;
    }
  } release{this, workers};

  // Copied so that the number of workers waited for stays the number started, even if
  // SetNumberOfThreads is called during the run.
  const G4int n = fThreads;
  for (G4int t = 0; t < n; ++t) {
    workers.engines.push_back(std::make_unique<G4StreamEngine>());
    G4StreamEngine* engine = workers.engines.back().get();
    workers.threads.emplace_back([&workers, engine] { workers.Main(*engine); });
  }
  {
    std::unique_lock<std::mutex> guard(workers.lock);
    workers.settled.wait(guard, [&] { return workers.ready == n; });
  }
  // A worker that could not be set up ends the run before the first event is generated.
  workers.RethrowFailure();

  G4StateManager* states = G4StateManager::GetStateManager();
  CLHEP::HepRandomEngine* random = G4Random::getTheEngine();
  for (G4int i = 0; i < numberOfEvents && !fRunAborted; ++i) {
    fCurrentEvent = new G4Event(i);
    states->SetNewState(G4State_EventProc);
    fGenerator->GeneratePrimaries(fCurrentEvent);
    CheckPrimaries(fCurrentEvent);

    // Lives for one pass of the loop while workers hold a pointer to it, so nothing may leave the
    // loop body between handing it out and the end of the wait.
    G4EventManager::SharedEvent shared;
    shared.Fill(fCurrentEvent);
    shared.nextTrackID = static_cast<G4int>(shared.Count());
    // Two draws make the upper and lower 32 bits: 0.5 for the upper and 0.25 for the lower give
    // hexadecimal 8000000040000000. They come from the master's generator, so the seed does not
    // depend on how the workers are scheduled.
    shared.seed = (static_cast<std::uint64_t>(random->flat() * 4294967296.) << 32) ^
                  static_cast<std::uint64_t>(random->flat() * 4294967296.);

    G4UserEventAction* eventAction = fEventManager->GetUserEventAction();
    if (eventAction != nullptr) eventAction->BeginOfEventAction(fCurrentEvent);
    {
      const std::lock_guard<std::mutex> guard(workers.lock);
      // All three change under one lock: a worker that sees the new generation also sees the new
      // event, and finished is back at zero before anyone can add to it.
      workers.shared = &shared;
      workers.finished = 0;
      ++workers.generation;
    }
    workers.wake.notify_all();
    const auto total = static_cast<G4long>(shared.Count());
    // An exception from the hook is stored rather than thrown, since leaving now would destroy the
    // event while workers use it. Fail also aborts the event, so the wait ends sooner.
    auto report = [&] {
      try {
        fProgressHook(fCurrentEvent, static_cast<G4long>(shared.done.load()), total);
      } catch (...) {
        workers.Fail(std::current_exception());
      }
    };
    {
      std::unique_lock<std::mutex> guard(workers.lock);
      const auto allDone = [&] { return workers.finished == n; };
      if (!fProgressHook) {
        workers.settled.wait(guard, allDone);
      } else {
        const auto interval = std::chrono::duration<double>(fProgressInterval);
        while (!workers.settled.wait_for(guard, interval, allDone)) {
          // The lock is released around the hook because workers need it to finish, and because
          // Fail and AbortEvent take it themselves and a std::mutex cannot be locked twice by one
          // thread.
          guard.unlock();
          report();
          guard.lock();
        }
      }
      // From here on an abort or a failure finds no event and cannot write to an object about to
      // go out of scope.
      workers.shared = nullptr;
    }
    // A last report once all workers are done, so even an event shorter than the interval gets one
    // call.
    if (fProgressHook) report();
    workers.RethrowFailure();

    if (!workers.trajectories.empty()) {
      // Arrival order depends on which worker finished first; sorting by track ID removes that and
      // decides which ones the limit keeps.
      std::stable_sort(workers.trajectories.begin(), workers.trajectories.end(),
                       [](const G4VTrajectory* a, const G4VTrajectory* b) {
                         return a->GetTrackID() < b->GetTrackID();
                       });
      if (fCurrentEvent->GetTrajectoryContainer() == nullptr) {
        fCurrentEvent->SetTrajectoryContainer(new G4TrajectoryContainer());
      }
      // each worker kept up to the limit: the event keeps the limit, lowest track IDs first
      const std::size_t limit = static_cast<std::size_t>(workers.trajectoryLimit);
      for (std::size_t t = 0; t < workers.trajectories.size(); ++t) {
        // A limit of 0 keeps everything. With a limit of 100 and three workers bringing 100 each,
        // the first 100 of the 300 are kept, and 200 are deleted and counted as not kept.
        if (limit > 0 && t >= limit) {
          delete workers.trajectories[t];
          ++shared.notKept;
          continue;
        }
        fCurrentEvent->GetTrajectoryContainer()->push_back(workers.trajectories[t]);
      }
      // The pointers now belong with the event or are deleted; left here, Release would delete
      // them a second time.
      workers.trajectories.clear();
    }
    if (shared.notKept > 0) {
      if (fCurrentEvent->GetTrajectoryContainer() == nullptr) {
        fCurrentEvent->SetTrajectoryContainer(new G4TrajectoryContainer());
      }
      fCurrentEvent->GetTrajectoryContainer()->CountNotKept(shared.notKept);
    }
    // Copied to the event before EndOfEventAction, so the action can tell an aborted event from a
    // complete one.
    if (shared.abort) fCurrentEvent->SetEventAborted();
    if (shared.outside > 0) {
      G4ExceptionDescription what;
      what << shared.outside << " primary particle(s) of event " << i
           << " start outside the world volume \"" << fWorld->GetName()
           << "\" and were not tracked; make the world large enough to hold the source";
      G4Exception("G4EventManager::ProcessOneEvent", "EVENT201", JustWarning, what);
    }
    if (eventAction != nullptr) eventAction->EndOfEventAction(fCurrentEvent);
    FinishEvent(i);
  }
  // Called here and not left to Release, so that errors from the workers' end-of-run actions can
  // still be thrown. It also means those actions are over before BeamOn calls the master's own.
  workers.Stop();
  workers.RethrowFailure();
}

// A soft abort lets the current event finish and stops the loop before the next; otherwise the
// current event is cut short as well.
void G4RunManager::AbortRun(G4bool softAbort) {
  fRunAborted = true;
  if (!softAbort) AbortEvent();
}

void G4RunManager::AbortEvent() {
  if (fWorkers != nullptr) {
    // A worker's own event manager stops its track; the others stop at their next primary.
    if (G4Threading::IsWorkerThread()) {
      if (G4EventManager* mine = G4EventManager::GetEventManager()) mine->AbortCurrentEvent();
    }
    // Holding the lock keeps the master from clearing shared, and then ending the event's scope,
    // between the test and the write. The caller must not hold it already.
    const std::lock_guard<std::mutex> guard(fWorkers->lock);
    if (fWorkers->shared != nullptr) fWorkers->shared->abort = true;
    return;
  }
  fEventManager->AbortCurrentEvent();
}
