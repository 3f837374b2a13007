// The state of a track at one end of a step.
#pragma once

#include <cmath>

#include "G4StepStatus.hh"
#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4VProcess;
class G4VPhysicalVolume;
class G4Material;
class G4MaterialCutsCouple;

// A plain value: assignment copies the whole state, which is how the post-step point becomes the
// next pre-step point. The volume, material, couple and process pointers are not owned. Energy,
// mass and direction are stored, and momentum, beta and gamma are derived from them at each call.
class G4StepPoint {
 public:
  const G4ThreeVector& GetPosition() const { return fPosition; }
  void SetPosition(const G4ThreeVector& position) { fPosition = position; }
  void AddPosition(const G4ThreeVector& shift) { fPosition += shift; }
  G4double GetGlobalTime() const { return fGlobalTime; }
  void SetGlobalTime(G4double time) { fGlobalTime = time; }
  void AddGlobalTime(G4double time) { fGlobalTime += time; }
  G4double GetLocalTime() const { return fLocalTime; }
  void SetLocalTime(G4double time) { fLocalTime = time; }
  void AddLocalTime(G4double time) { fLocalTime += time; }
  G4double GetProperTime() const { return fProperTime; }
  void SetProperTime(G4double time) { fProperTime = time; }

  const G4ThreeVector& GetMomentumDirection() const { return fMomentumDirection; }
  void SetMomentumDirection(const G4ThreeVector& direction) { fMomentumDirection = direction; }
  G4double GetKineticEnergy() const { return fKineticEnergy; }
  void SetKineticEnergy(G4double energy) { fKineticEnergy = energy; }
  G4double GetMass() const { return fMass; }
  void SetMass(G4double mass) { fMass = mass; }
  G4double GetCharge() const { return fCharge; }
  void SetCharge(G4double charge) { fCharge = charge; }
  G4double GetTotalEnergy() const { return fKineticEnergy + fMass; }
  // From E = T + m, the momentum is sqrt(E*E - m*m) = sqrt(T * (T + 2m)), which avoids subtracting
  // two nearly equal squares at small T. With T = 1 and m = 4 it is sqrt(1 * 9) = 3. The direction
  // must be a unit vector for the length to be right.
  G4ThreeVector GetMomentum() const {
    return std::sqrt(fKineticEnergy * (fKineticEnergy + 2.0 * fMass)) * fMomentumDirection;
  }
  G4double GetBeta() const {
    // Returning early also keeps a massless point of zero energy from dividing 0 by 0. For T = 1
    // and m = 4 the line below gives 3 / 5 = 0.6.
    if (fMass <= 0.0) return 1.0;
    return std::sqrt(fKineticEnergy * (fKineticEnergy + 2.0 * fMass)) / (fKineticEnergy + fMass);
  }
  // DBL_MAX stands for the unbounded gamma of a massless particle. With T = 1 and m = 4 the result
  // is 5 / 4 = 1.25.
  G4double GetGamma() const { return fMass > 0.0 ? (fKineticEnergy + fMass) / fMass : DBL_MAX; }
  G4double GetVelocity() const;  // [mm/ns]
  G4double GetWeight() const { return fWeight; }
  void SetWeight(G4double weight) { fWeight = weight; }

  G4VPhysicalVolume* GetPhysicalVolume() const { return fVolume; }
  void SetPhysicalVolume(G4VPhysicalVolume* volume) { fVolume = volume; }
  G4Material* GetMaterial() const { return fMaterial; }
  void SetMaterial(G4Material* material) { fMaterial = material; }
  const G4MaterialCutsCouple* GetMaterialCutsCouple() const { return fCouple; }
  void SetMaterialCutsCouple(const G4MaterialCutsCouple* couple) { fCouple = couple; }

  G4StepStatus GetStepStatus() const { return fStepStatus; }
  void SetStepStatus(G4StepStatus status) { fStepStatus = status; }
  const G4VProcess* GetProcessDefinedStep() const { return fProcessDefinedStep; }
  void SetProcessDefinedStep(const G4VProcess* process) { fProcessDefinedStep = process; }
  // The stepping manager stores the pre-step safety less the distance moved, never below 0: a
  // safety of 5 after a move of 3 becomes 2.
  G4double GetSafety() const { return fSafety; }
  void SetSafety(G4double safety) { fSafety = safety; }

 private:
  G4ThreeVector fPosition;
  G4double fGlobalTime = 0.0;
  G4double fLocalTime = 0.0;
  G4double fProperTime = 0.0;
  G4ThreeVector fMomentumDirection{0.0, 0.0, 1.0};
  G4double fKineticEnergy = 0.0;
  G4double fMass = 0.0;
  G4double fCharge = 0.0;
  G4double fWeight = 1.0;
  // Null means outside the world; a boundary step ending with a null volume is reported as
  // fWorldBoundary.
  G4VPhysicalVolume* fVolume = nullptr;
  G4Material* fMaterial = nullptr;
  const G4MaterialCutsCouple* fCouple = nullptr;
  G4StepStatus fStepStatus = fUndefined;
  const G4VProcess* fProcessDefinedStep = nullptr;
  G4double fSafety = 0.0;
};
