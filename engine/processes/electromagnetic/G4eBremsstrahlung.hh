// "eBrem": bremsstrahlung photons above the gamma cut from G4EmBremModel (Born 3BN with Elwert's
// factor at low energy, Tsai's screened form with Coulomb correction at high energy, on nucleus
// and atomic electrons); photon angle from the Tsai fit. The loss below the cut is part of the
// eIoni loss table of the same particle.
#pragma once

#include "G4VEmChargedLossProcess.hh"

class G4eBremsstrahlung : public G4VEmChargedLossProcess {
 public:
  explicit G4eBremsstrahlung(const G4String& name = "eBrem");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;

 protected:
  G4double DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                const std::vector<G4double>& cuts) const override;
  void SampleFinalState(const G4Track& track, const G4EmLossMaterial& mat,
                        const std::vector<G4double>& cuts) override;
};
