// A process acting only after a step, with a mean free path (interactions in flight).
#pragma once

#include "G4VProcess.hh"

class G4VDiscreteProcess : public G4VProcess {
 public:
  G4VDiscreteProcess(const G4String& name, G4ProcessType type = fNotDefined);

  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) override;
  // Subclasses act, then call this to clear the interaction length.
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

  G4double AlongStepGetPhysicalInteractionLength(const G4Track&, G4double, G4double, G4double&,
                                                 G4GPILSelection*) override {
    return -1.0;
  }
  G4double AtRestGetPhysicalInteractionLength(const G4Track&, G4ForceCondition*) override {
    return -1.0;
  }
  G4VParticleChange* AlongStepDoIt(const G4Track&, const G4Step&) override { return nullptr; }
  G4VParticleChange* AtRestDoIt(const G4Track&, const G4Step&) override { return nullptr; }

 protected:
  // Mean free path [mm] at the track's energy and material; DBL_MAX when none.
  virtual G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                                   G4ForceCondition* condition) = 0;
};
