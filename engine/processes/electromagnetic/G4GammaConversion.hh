// Pair production ("conv"): screened Bethe-Heitler cross section with Coulomb correction in the
// field of the nucleus and of the atomic electrons (Tsai 1974); the photon becomes an electron
// and a positron sharing E - 2 m c^2 (the recoil of the atom or electron is neglected).
#pragma once

#include "G4VGammaDiscreteProcess.hh"

class G4GammaConversion : public G4VGammaDiscreteProcess {
 public:
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;
  G4VProcess* CloneForWorker() const override { return new G4GammaConversion(*this); }
  explicit G4GammaConversion(const G4String& name = "conv");

  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

};
