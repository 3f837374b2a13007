// A process with a continuous part along the step (energy loss, its own step limit) and a
// discrete part after it (delta rays, bremsstrahlung photons).
#pragma once

#include "G4VProcess.hh"

// A derived class must supply GetMeanFreePath for the discrete part and GetContinuousStepLimit for
// the continuous one.
class G4VContinuousDiscreteProcess : public G4VProcess {
 public:
  G4VContinuousDiscreteProcess(const G4String& name, G4ProcessType type = fNotDefined);

  G4double PostStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                G4ForceCondition* condition) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  G4double AlongStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                 G4double currentMinimumStep,
                                                 G4double& currentSafety,
                                                 G4GPILSelection* selection) override;
  // Hands back the particle change without filling it; a process that acts along the step
  // overrides this.
  G4VParticleChange* AlongStepDoIt(const G4Track&, const G4Step&) override {
    return pParticleChange;
  }
  G4double AtRestGetPhysicalInteractionLength(const G4Track&, G4ForceCondition*) override {
    // Placeholder only: the constructor disables the part at rest, so AddProcess leaves the
    // process out of it.
    return -1.0;
  }
  G4VParticleChange* AtRestDoIt(const G4Track&, const G4Step&) override { return nullptr; }

 protected:
  // On entry *condition holds NotForced; an implementation writes to it only to ask for something
  // else.
  virtual G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                                   G4ForceCondition* condition) = 0;
  // The safety comes by reference, so an implementation can alter the caller's value.
  virtual G4double GetContinuousStepLimit(const G4Track& track, G4double previousStepSize,
                                          G4double currentMinimumStep,
                                          G4double& currentSafety) = 0;
  void SetGPILSelection(G4GPILSelection selection) { valueGPILSelection = selection; }
  G4GPILSelection GetGPILSelection() const { return valueGPILSelection; }

 private:
  // Copied out at each along-step proposal and kept from step to step until SetGPILSelection
  // changes it.
  G4GPILSelection valueGPILSelection = CandidateForSelection;
};
