// The two geometries of the application (a vacuum world with a half-space target whose face is
// x = 0, and a thin slab centred on the origin in a world 20 half-thicknesses long), a stepping
// action that records every step, and a run manager set up with the transport-only list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "G4Box.hh"
#include "G4Event.hh"
#include "G4LogicalVolume.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4ParticleGun.hh"
#include "G4RunManager.hh"
#include "G4Step.hh"
#include "G4SystemOfUnits.hh"
#include "G4TransportOnlyPhysics.hh"
#include "G4UserSteppingAction.hh"
#include "G4VProcess.hh"
#include "G4VPhysicalVolume.hh"
#include "G4VUserDetectorConstruction.hh"
#include "G4VUserPrimaryGeneratorAction.hh"
#include "G4StateManager.hh"

namespace orvel_test {

class SlabDetector : public G4VUserDetectorConstruction {
 public:
  SlabDetector(G4Material* material, bool thin, double halfThickness = 5.0)
      : fMaterial(material), fThin(thin), fT(halfThickness) {}
  G4VPhysicalVolume* Construct() override {
    ++constructCalls;
    auto* vacuum = G4NistManager::Instance()->FindOrBuildMaterial("G4_Galactic");
    const double L = 5.0e7 * mm;
    double wx = L / 2, wy = L / 2, wz = L / 2, tx = L / 4, ty = L / 2, tz = L / 2, cx = L / 4;
    if (fThin) {
      wx = 20 * fT, wy = 200, wz = 200, tx = fT, ty = 200, tz = 200, cx = 0;
    }
    auto* worldLV = new G4LogicalVolume(new G4Box("World", wx, wy, wz), vacuum, "World");
    auto* world = new G4PVPlacement(nullptr, {}, worldLV, "World", nullptr, false, 0);
    auto* targetLV = new G4LogicalVolume(new G4Box("Target", tx, ty, tz), fMaterial, "Target");
    new G4PVPlacement(nullptr, {cx, 0, 0}, targetLV, "Target", worldLV, false, 0);
    return world;
  }
  int constructCalls = 0;

 private:
  G4Material* fMaterial;
  bool fThin;
  double fT;
};

class Gun : public G4VUserPrimaryGeneratorAction {
 public:
  explicit Gun(G4ParticleDefinition* particle, int count = 1, double energy = 10 * MeV)
      : fCount(count), fEnergy(energy) {
    fGun.SetParticleDefinition(particle);
  }
  void GeneratePrimaries(G4Event* event) override {
    fGun.SetParticlePosition({-200 * mm, 0, 0});
    fGun.SetParticleMomentumDirection({1, 0, 0});
    for (int i = 0; i < fCount; ++i) {
      fGun.SetParticleEnergy(fEnergy);
      fGun.GeneratePrimaryVertex(event);
    }
  }
  G4ParticleGun fGun{1};
  int fCount;
  double fEnergy;
};

struct StepRecord {
  int trackID, parentID;
  std::string particle, process, preVolume, postVolume;
  G4ThreeVector pre, post;
  double length, deposit, delta;
  G4StepStatus status;
  size_t secondaries;
};

class Recorder : public G4UserSteppingAction {
 public:
  void UserSteppingAction(const G4Step* step) override {
    const G4StepPoint* post = step->GetPostStepPoint();
    StepRecord r;
    r.trackID = step->GetTrack()->GetTrackID();
    r.parentID = step->GetTrack()->GetParentID();
    r.particle = step->GetTrack()->GetDefinition()->GetParticleName();
    r.process = post->GetProcessDefinedStep() ? post->GetProcessDefinedStep()->GetProcessName()
                                              : "(none)";
    r.preVolume = step->GetPreStepPoint()->GetPhysicalVolume()
                      ? step->GetPreStepPoint()->GetPhysicalVolume()->GetName()
                      : "(none)";
    r.postVolume = post->GetPhysicalVolume() ? post->GetPhysicalVolume()->GetName() : "(none)";
    r.pre = step->GetPreStepPoint()->GetPosition();
    r.post = post->GetPosition();
    r.length = step->GetStepLength();
    r.deposit = step->GetTotalEnergyDeposit();
    r.delta = step->GetDeltaEnergy();
    r.status = post->GetStepStatus();
    r.secondaries = step->GetSecondary()->size();
    steps.push_back(r);
    if (killSecondaries) {
      for (G4Track* t : *step->GetSecondary()) t->SetTrackStatus(fStopAndKill);
    }
  }
  std::vector<StepRecord> steps;
  bool killSecondaries = false;
};

// One run manager per process, as in the application.
inline G4RunManager* RunManager() {
  G4RunManager* rm = G4RunManager::GetRunManager();
  if (rm == nullptr) rm = new G4RunManager();
  return rm;
}

// Sets up a (re-)initialisation the way the application does it.
inline void Configure(G4RunManager* rm, G4VUserDetectorConstruction* detector,
                      G4VUserPhysicsList* physics) {
  G4StateManager::GetStateManager()->SetNewState(G4State_PreInit);
  rm->SetUserInitialization(detector);
  rm->DefineWorldVolume(detector->Construct(), true);
  rm->GeometryHasBeenModified();
  if (physics != nullptr) rm->SetUserInitialization(physics);
  rm->Initialize();
}

}  // namespace orvel_test
