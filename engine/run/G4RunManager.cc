#include "G4RunManager.hh"

#include "G4Event.hh"
#include "G4EventManager.hh"
#include "G4Exception.hh"
#include "G4Navigator.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Run.hh"
#include "G4StateManager.hh"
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

G4RunManager::~G4RunManager() {
  delete fEventManager;
  if (fInstance == this) fInstance = nullptr;
}

void G4RunManager::SetUserInitialization(G4VUserDetectorConstruction* detector) {
  fDetector = detector;
  fDetectorNeedsConstruct = detector != nullptr;
  fGeometryModified = true;
}

void G4RunManager::SetUserInitialization(G4VUserPhysicsList* physicsList) {
  if (physicsList != fPhysicsList) fPhysicsModified = true;
  fPhysicsList = physicsList;
}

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
  fDetectorNeedsConstruct = false;
  fGeometryModified = true;
  G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()->SetWorldVolume(
      world);
}

void G4RunManager::Initialize() {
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
    InitializeGeometry();
    InitializePhysics();
  } catch (...) {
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
  G4TransportationManager::GetTransportationManager()->GetNavigatorForTracking()->SetWorldVolume(
      fWorld);
}

void G4RunManager::InitializePhysics() {
  // Particles and processes once per process; cuts, couples and tables whenever they changed.
  if (!fPhysicsList->IsConstructed()) fPhysicsList->Construct();
  fPhysicsList->SetCuts();
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  cuts->UpdateCoupleTable(fWorld);
  G4bool changed = fPhysicsModified;
  for (std::size_t i = 0; i < cuts->GetTableSize(); ++i) {
    if (cuts->GetMaterialCutsCouple(static_cast<G4int>(i))->IsRecalcNeeded()) changed = true;
  }
  if (changed) {
    fPhysicsList->BuildPhysicsTable();
    cuts->PhysicsTableUpdated();
  }
  fPhysicsModified = false;
  fGeometryModified = false;
}

void G4RunManager::BeamOn(G4int numberOfEvents, const char*, G4int) {
  G4StateManager* states = G4StateManager::GetStateManager();
  if (!fInitialized || states->GetCurrentState() != G4State_Idle) {
    G4Exception("G4RunManager::BeamOn", "RUN301", RunMustBeAborted,
                ("the engine is not initialised (state " +
                 G4StateManager::GetStateString(states->GetCurrentState()) +
                 "); call Initialize before BeamOn")
                    .c_str());
  }
  if (numberOfEvents <= 0) return;
  if (fGenerator == nullptr) {
    G4Exception("G4RunManager::BeamOn", "RUN302", RunMustBeAborted,
                "no primary generator action was given (SetUserAction)");
  }
  fRunAborted = false;
  states->SetNewState(G4State_GeomClosed);
  fCurrentRun = new G4Run(fRunCounter++);
  fCurrentRun->SetNumberOfEventToBeProcessed(numberOfEvents);
  try {
    if (fRunAction != nullptr) fRunAction->BeginOfRunAction(fCurrentRun);
    ProcessEvents(numberOfEvents);
    if (fRunAction != nullptr) fRunAction->EndOfRunAction(fCurrentRun);
  } catch (...) {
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

void G4RunManager::ProcessEvents(G4int numberOfEvents) {
  G4StateManager* states = G4StateManager::GetStateManager();
  for (G4int i = 0; i < numberOfEvents && !fRunAborted; ++i) {
    fCurrentEvent = new G4Event(i);
    states->SetNewState(G4State_EventProc);
    fGenerator->GeneratePrimaries(fCurrentEvent);
    fEventManager->ProcessOneEvent(fCurrentEvent);
    fCurrentRun->CountEvent();
    states->SetNewState(G4State_GeomClosed);
    if (fVerbose > 0) {
      G4cout << "\nRun " << fCurrentRun->GetRunID() << ": event " << i << " done" << G4endl;
    }
    delete fCurrentEvent;
    fCurrentEvent = nullptr;
  }
}

void G4RunManager::AbortRun(G4bool softAbort) {
  fRunAborted = true;
  if (!softAbort) fEventManager->AbortCurrentEvent();
}

void G4RunManager::AbortEvent() { fEventManager->AbortCurrentEvent(); }
