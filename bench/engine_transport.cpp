// Steps per second of the transport-only loop: 10000 primaries crossing the thin-target geometry
// (a 10 mm copper slab in a 200 mm long vacuum world).
#include <benchmark/benchmark.h>

#include "G4Box.hh"
#include "G4Event.hh"
#include "G4Geantino.hh"
#include "G4LogicalVolume.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4ParticleGun.hh"
#include "G4RunManager.hh"
#include "G4StateManager.hh"
#include "G4Step.hh"
#include "G4SystemOfUnits.hh"
#include "G4TransportOnlyPhysics.hh"
#include "G4UserSteppingAction.hh"
#include "G4VUserDetectorConstruction.hh"
#include "G4VUserPrimaryGeneratorAction.hh"

namespace {
class ThinTarget : public G4VUserDetectorConstruction {
 public:
  G4VPhysicalVolume* Construct() override {
    auto* nist = G4NistManager::Instance();
    const double t = 5 * mm;
    auto* worldLV = new G4LogicalVolume(new G4Box("World", 20 * t, 200 * mm, 200 * mm),
                                        nist->FindOrBuildMaterial("G4_Galactic"), "World");
    auto* world = new G4PVPlacement(nullptr, {}, worldLV, "World", nullptr, false, 0);
    auto* targetLV = new G4LogicalVolume(new G4Box("Target", t, 200 * mm, 200 * mm),
                                         nist->FindOrBuildMaterial("G4_Cu"), "Target");
    new G4PVPlacement(nullptr, {}, targetLV, "Target", worldLV, false, 0);
    return world;
  }
};

class Beam : public G4VUserPrimaryGeneratorAction {
 public:
  void GeneratePrimaries(G4Event* event) override {
    fGun.SetParticleDefinition(G4Geantino::Definition());
    fGun.SetParticlePosition({-90 * mm, 0, 0});
    fGun.SetParticleMomentumDirection({1, 0, 0});
    fGun.SetParticleEnergy(10 * MeV);
    for (int i = 0; i < 10000; ++i) fGun.GeneratePrimaryVertex(event);
  }
  G4ParticleGun fGun{1};
};

struct StepCounter : G4UserSteppingAction {
  void UserSteppingAction(const G4Step*) override { ++steps; }
  long steps = 0;
};
}  // namespace

static void BM_TransportOnlyThinTarget(benchmark::State& state) {
  G4RunManager* rm = G4RunManager::GetRunManager();
  if (rm == nullptr) rm = new G4RunManager();
  static auto* physics = new G4TransportOnlyPhysics();
  static ThinTarget detector;
  static Beam beam;
  G4StateManager::GetStateManager()->SetNewState(G4State_PreInit);
  rm->SetUserInitialization(&detector);
  rm->SetUserInitialization(physics);
  rm->Initialize();
  StepCounter counter;
  rm->SetUserAction(&beam);
  rm->SetUserAction(&counter);
  for (auto _ : state) rm->BeamOn(1);
  rm->SetUserAction(static_cast<G4UserSteppingAction*>(nullptr));
  state.counters["steps/s"] =
      benchmark::Counter(static_cast<double>(counter.steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TransportOnlyThinTarget)->Unit(benchmark::kMillisecond);
