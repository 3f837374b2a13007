// Multiple scattering of electrons and positrons, with the step limited near volume boundaries.
#pragma once

#include "G4VMscProcess.hh"

class G4eMultipleScattering : public G4VMscProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4eMultipleScattering(*this); }
  explicit G4eMultipleScattering(const G4String& name = "msc");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
};
