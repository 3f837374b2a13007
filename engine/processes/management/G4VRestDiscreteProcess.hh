// A process acting at rest (with a mean life) and in flight (with a mean free path), such as
// positron annihilation.
#pragma once

#include "G4VProcess.hh"

class G4VRestDiscreteProcess : public G4VProcess {
 public:
  G4VRestDiscreteProcess(const G4String& name, G4ProcessType type = fNotDefined);

  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  G4double AtRestGetPhysicalInteractionLength(const G4Track& track,
                                              G4ForceCondition* condition) override;
  G4VParticleChange* AtRestDoIt(const G4Track& track, const G4Step& step) override;
  G4double AlongStepGetPhysicalInteractionLength(const G4Track&, G4double, G4double, G4double&,
                                                 G4GPILSelection*) override {
    return -1.0;
  }
  G4VParticleChange* AlongStepDoIt(const G4Track&, const G4Step&) override { return nullptr; }

 protected:
  virtual G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                                   G4ForceCondition* condition) = 0;
  // Mean life [ns] of the particle at rest in this process (0 for immediately).
  virtual G4double GetMeanLifeTime(const G4Track& track, G4ForceCondition* condition) = 0;
};
