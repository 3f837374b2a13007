// "eIoni": ionisation by electrons and positrons. Continuous loss below the cut from the
// Berger-Seltzer formula (ICRU Report 37) with the Sternheimer density effect, which also
// carries the radiative loss below the gamma cut; Moller (e-) or Bhabha (e+) delta rays above it.
#pragma once

#include "G4VEmChargedLossProcess.hh"

class G4eIonisation : public G4VEmChargedLossProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4eIonisation(*this); }
  explicit G4eIonisation(const G4String& name = "eIoni");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;

 protected:
  G4double DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                const std::vector<G4double>& cuts) const override;
  void SampleFinalState(const G4Track& track, const G4EmLossMaterial& mat,
                        const std::vector<G4double>& cuts) override;
};
