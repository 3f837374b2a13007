// Photoelectric absorption ("phot"): xraylib's element cross sections below 0.8 MeV, the Sauter
// high-energy tail above. The photon ionises the innermost shell it can reach; the photoelectron
// leaves with E - B along a Sauter direction, and B is deposited where the photon was absorbed
// (fluorescence and Auger electrons are not followed). Photons below the lowest table energy
// are absorbed on the spot.
#pragma once

#include "G4VGammaDiscreteProcess.hh"

class G4PhotoElectricEffect : public G4VGammaDiscreteProcess {
 public:
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;
  G4VProcess* CloneForWorker() const override { return new G4PhotoElectricEffect(*this); }
  explicit G4PhotoElectricEffect(const G4String& name = "phot");

  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
};
