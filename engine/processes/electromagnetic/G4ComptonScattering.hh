// Compton scattering ("compt"): cross section of bound electrons (xraylib's incoherent cross
// section below 0.8 MeV, Klein-Nishina above), final state from the free-electron Klein-Nishina
// formula. The recoil electron takes E - E'; atomic binding of the final state is neglected.
#pragma once

#include "G4VGammaDiscreteProcess.hh"

class G4ComptonScattering : public G4VGammaDiscreteProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4ComptonScattering(*this); }
  explicit G4ComptonScattering(const G4String& name = "compt");

  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;

};
