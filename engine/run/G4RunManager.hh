// The run manager: holds the user's detector, physics list and actions, initialises the engine
// (geometry, physics once, couples and tables for what changed) and runs events. One instance per
// process, reached with GetRunManager().
//
// Re-initialisation: set the state back to G4State_PreInit, register a new detector (or call
// DefineWorldVolume with a new world), then Initialize again. The physics list is constructed
// only once; the physics tables are rebuilt for new or changed material-cuts couples only.
#pragma once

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
  G4bool fInitialized = false;
  G4bool fRunAborted = false;
  G4Event* fCurrentEvent = nullptr;
  G4Run* fCurrentRun = nullptr;
  G4int fRunCounter = 0;
  G4int fVerbose = 0;
};
