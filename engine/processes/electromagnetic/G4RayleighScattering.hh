// Rayleigh scattering ("Rayl"): xraylib's coherent cross sections up to 0.8 MeV, continued above
// with the 1/E^2 fall of the form-factor integral; the angle follows the Thomson distribution
// times the squared atomic form factor. The photon keeps its energy.
#pragma once

#include <map>
#include <memory>

#include "G4GammaSamplers.hh"
#include "G4VGammaDiscreteProcess.hh"

class G4RayleighScattering : public G4VGammaDiscreteProcess {
 public:
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override {
    made.clear();
    return true;
  }
  G4VProcess* CloneForWorker() const override { return new G4RayleighScattering(*this); }
  explicit G4RayleighScattering(const G4String& name = "Rayl");

  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;

 protected:
  void BuildElementData(const G4Material* material) override;

 private:
  // read-only once built, so a worker's copy shares them
  std::map<G4int, std::shared_ptr<const G4GammaSamplers::RayleighAngularTable>> fAngular;
};
