// A process acting only at rest.
#pragma once

#include "G4VProcess.hh"

class G4VRestProcess : public G4VProcess {
 public:
  G4VRestProcess(const G4String& name, G4ProcessType type = fNotDefined);

  G4double AtRestGetPhysicalInteractionLength(const G4Track& track,
                                              G4ForceCondition* condition) override;
  G4VParticleChange* AtRestDoIt(const G4Track& track, const G4Step& step) override;
  G4double PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                G4ForceCondition*) override {
    return -1.0;
  }
  G4VParticleChange* PostStepDoIt(const G4Track&, const G4Step&) override { return nullptr; }
  G4double AlongStepGetPhysicalInteractionLength(const G4Track&, G4double, G4double, G4double&,
                                                 G4GPILSelection*) override {
    return -1.0;
  }
  // The base class's ApplyAlongStep skips its update on a null change, so the step stays as it
  // was.
  G4VParticleChange* AlongStepDoIt(const G4Track&, const G4Step&) override { return nullptr; }

 protected:
  virtual G4double GetMeanLifeTime(const G4Track& track, G4ForceCondition* condition) = 0;
};
