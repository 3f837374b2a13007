// A process acting only along the step.
#pragma once

#include "G4VProcess.hh"

class G4VContinuousProcess : public G4VProcess {
 public:
  G4VContinuousProcess(const G4String& name, G4ProcessType type = fNotDefined);

  G4double AlongStepGetPhysicalInteractionLength(const G4Track& track, G4double previousStepSize,
                                                 G4double currentMinimumStep,
                                                 G4double& currentSafety,
                                                 G4GPILSelection* selection) override;
  // The default returns the particle change as it stands, without initialising it for this track,
  // so an override that changes the particle has to fill it first.
  G4VParticleChange* AlongStepDoIt(const G4Track&, const G4Step&) override {
    return pParticleChange;
  }
  G4double PostStepGetPhysicalInteractionLength(const G4Track&, G4double,
                                                G4ForceCondition*) override {
    return -1.0;
  }
  G4VParticleChange* PostStepDoIt(const G4Track&, const G4Step&) override { return nullptr; }
  G4double AtRestGetPhysicalInteractionLength(const G4Track&, G4ForceCondition*) override {
    return -1.0;
  }
  G4VParticleChange* AtRestDoIt(const G4Track&, const G4Step&) override { return nullptr; }

 protected:
  virtual G4double GetContinuousStepLimit(const G4Track& track, G4double previousStepSize,
                                          G4double currentMinimumStep,
                                          G4double& currentSafety) = 0;
  void SetGPILSelection(G4GPILSelection selection) { valueGPILSelection = selection; }
  G4GPILSelection GetGPILSelection() const { return valueGPILSelection; }

 private:
  // Private, so subclasses read and set it only through the two accessors above.
  G4GPILSelection valueGPILSelection = CandidateForSelection;
};
