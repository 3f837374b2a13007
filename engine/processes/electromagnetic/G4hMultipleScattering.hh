// Multiple scattering of protons, light and heavy ions and other charged hadrons (no boundary
// step limit: their lambda1 is long against any step).
#pragma once

#include "G4VMscProcess.hh"

class G4hMultipleScattering : public G4VMscProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4hMultipleScattering(*this); }
  explicit G4hMultipleScattering(const G4String& name = "msc");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
};
