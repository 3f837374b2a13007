#include "G4Kernel.h"

#include <cfloat>
#include <cmath>

#include "DetectorConstruction.h"
#include "EventAction.h"
#include "FTFP_BERT.hh"
#include "G4Electron.hh"
#include "G4Material.hh"
#include "G4Neutron.hh"
#include "G4ParticleDefinition.hh"
#include "G4Proton.hh"
#include "G4RunManager.hh"
#include "G4StateManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4Threading.hh"
#include "G4UserRunAction.hh"
#include "G4UserSteppingAction.hh"
#include "G4ios.hh"
#include "KernelActions.h"
#include "PrimaryGeneratorAction.h"
#include "RunError.h"
#include "ScoringData.h"

G4Kernel::G4Kernel()
    : runManager(nullptr),
      detector(nullptr),
      primaryGenerator(nullptr),
      targetMaterial(nullptr),
      particleDefinition(nullptr),
      scoringData(nullptr),
      runMode("mfp"),
      physicsList(nullptr),
      outputFile("c:/"),
      targetWidth(200. * CLHEP::mm),
      targetHeight(200. * CLHEP::mm),
      targetThickness(5. * CLHEP::mm),
      minEnergy(0.),
      maxEnergy(0.),
      numberOfSteps(0),
      particlesPerStep(0),
      eventAction(nullptr) {}

// The run manager, which outlives the kernel, still points at the registered objects, so the
// kernel leaves them to the end of the process.
G4Kernel::~G4Kernel() = default;

void G4Kernel::initialize(const std::string& mode) {
  // Every caller chooses a material first; without one the geometry cannot be built.
  if (targetMaterial == nullptr) {
    throw RunError(RunError::Kind::InvalidInput, "no target material has been chosen");
  }
  G4Threading::ClearUpperVectorState();
  G4cout << "\nG4Kernel::initialize: beginning initialization...";
  runMode = mode;
  runNotice.clear();

  // The previous store is still referenced by the registered stepping action until the new one
  // replaces it below; it is released only then.
  ScoringData* previousScoring = scoringData;
  scoringData = new ScoringData();

  if (runManager != nullptr) {
    G4StateManager::GetStateManager()->SetNewState(G4State_PreInit);
  }
  G4cout << "\n\tobtaining run manager" << G4endl;
  runManager = G4RunManager::GetRunManager();
  if (runManager == nullptr) runManager = new G4RunManager();
  runManager->SetVerboseLevel(0);

  G4cout << "\n\t...geometry..." << G4endl;
  InitializeGeometry();
  runManager->GeometryHasBeenModified();

  G4cout << "\n\t...physics...\n";
  if (physicsList == nullptr) initializePhysics();

  if (primaryGenerator == nullptr) primaryGenerator = new PrimaryGeneratorAction();
  runManager->SetUserAction(primaryGenerator);
  primaryGenerator->setSourceX(runMode == "thinTarget"
                                   ? DetectorConstruction::thinSourceX(targetThickness)
                                   : -200.0 * CLHEP::mm);

  G4cout << "\n\t...primary particle..." << G4endl;
  initializePrimaryParticle();
  delete previousScoring;

  detector->setTargetMaterial(targetMaterial);

  G4cout << "\n\tAsking for cache..." << G4endl;
  G4cout << "\n\tAsking for material..." << G4endl;
  G4cout << "\n\t" << targetMaterial->GetName();
  G4cout << "\n\t...runManager init..." << G4endl;
  // tables for the particles this primary can lead to only (an electron's run meets no hadron),
  // up to the energies they reach (every energy while the run's is not known)
  tableEnergy = std::isfinite(maxEnergy) && maxEnergy > 0. ? maxEnergy : DBL_MAX;
  runManager->SetPrimaryParticles({particleDefinition}, tableEnergy);
  runManager->Initialize();
}

void G4Kernel::coverEnergy(double energy) {
  if (runManager == nullptr || !(energy > tableEnergy)) return;
  tableEnergy = std::isfinite(energy) ? energy : DBL_MAX;
  runManager->SetPrimaryParticles({particleDefinition}, tableEnergy);
  runManager->Initialize();
}

// A replaced detector or stepping action is left to the end of the process: the
// engine's stores still hold the volumes it built, and it is a few bytes per request.
void G4Kernel::InitializeGeometry() {
  detector = new DetectorConstruction();
  G4cout << "\nG4Kernel::InitializeGeometry: requestng material " << targetMaterial->GetName();
  detector->setTargetMaterial(targetMaterial);
  if (runMode == "thinTarget") {
    detector->setGeometryMode("thinTarget");
    detector->setTargetWidth(targetWidth);
    detector->setTargetHeight(targetHeight);
    detector->setTargetThickness(targetThickness);
  } else {
    detector->setGeometryMode("normal");
  }
  runManager->SetUserInitialization(detector);
  runManager->DefineWorldVolume(detector->Construct(), true);
  runManager->GeometryHasBeenModified();
}

void G4Kernel::initializePhysics() {
  // The processes attach to the process-wide particle definitions, so a second kernel in the
  // same process (tests, several windows) must reuse the list already registered: a new one
  // would add every process again and double each cross section.
  if (physicsList == nullptr) {
    physicsList = const_cast<G4VModularPhysicsList*>(
        dynamic_cast<const G4VModularPhysicsList*>(runManager->GetUserPhysicsList()));
  }
  if (physicsList == nullptr) physicsList = new FTFP_BERT(1);
  runManager->SetUserInitialization(physicsList);
}

void G4Kernel::initializePrimaryParticle() {
  struct Row {
    const char* name;
    G4ParticleDefinition* (*definition)();
    const char* logLine;
  };
  static const Row rows[] = {
      {"Electron", [] { return static_cast<G4ParticleDefinition*>(G4Electron::ElectronDefinition()); },
       "\nG4Kernel::Selected ELECTRON!!!"},
      {"Proton", [] { return static_cast<G4ParticleDefinition*>(G4Proton::ProtonDefinition()); },
       "\nG4Kernel::Selected PROTON!!!"},
      {"Neutron", [] { return static_cast<G4ParticleDefinition*>(G4Neutron::NeutronDefinition()); },
       "\nG4Kernel::Selected NEUTRON!!!"},
  };
  for (const Row& row : rows) {
    if (particleName == row.name) {
      G4ParticleDefinition* definition = row.definition();
      primaryGenerator->setParticleDefinition(definition);
      G4cout << row.logLine;
      particleDefinition = definition;
      break;
    }
  }
  G4cout << "\nG4Kernel::initializePrimaryParticle:\n\tinit string " << particleName
         << ", definition:" << primaryGenerator->getParticleName() << G4endl;

  // The stepping action of the mode is made on each thread of a run, scoring into a store of
  // that thread's that is merged into scoringData at the end of the run.
  if (runMode != "dose" && runMode != "thinTarget") {
    G4cout << "\nG4Kernel::initializePrimaryParticle:Registering single stepping action..."
           << G4endl;
  }
  KernelActions* previousActions = actions;
  actions = new KernelActions(runMode, scoringData);
  runManager->SetUserInitialization(actions);
  // Actions the previous set made on this thread score into the store being replaced.
  runManager->SetUserAction(static_cast<G4UserRunAction*>(nullptr));
  runManager->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  delete previousActions;

  if (runMode == "thinTarget") {
    EventAction* previous = eventAction;
    eventAction = new EventAction();
    eventAction->setVisualize(true);
    eventAction->setTargetHeight(targetHeight);
    eventAction->setTargetWidth(targetWidth);
    eventAction->setTargetThickness(targetThickness);
    runManager->SetUserAction(eventAction);
    delete previous;
  } else if (eventAction != nullptr) {
    eventAction->setVisualize(false);
  }
}

void G4Kernel::startResult(const std::string& mode) {
  result = RunResult();
  result.mode = mode;
  result.material = targetMaterial != nullptr ? std::string(targetMaterial->GetName()) : "";
  result.particle = particleName;
}
