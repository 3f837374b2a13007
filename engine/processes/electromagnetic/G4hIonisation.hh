// "hIoni": ionisation by protons, deuterons and tritons: ICRU Report 49 fits at low energy,
// Bethe with the Barkas-Berger shell correction, density effect, Bloch and Mott terms above,
// joined continuously;
// spin-1/2 delta rays above the electron cut.
#pragma once

#include "G4VEmChargedLossProcess.hh"

class G4hIonisation : public G4VEmChargedLossProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4hIonisation(*this); }
  explicit G4hIonisation(const G4String& name = "hIoni");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;

 protected:
  G4double DiscreteCrossSection(const G4EmLossMaterial& mat, G4double T,
                                const std::vector<G4double>& cuts) const override;
  void SampleFinalState(const G4Track& track, const G4EmLossMaterial& mat,
                        const std::vector<G4double>& cuts) override;
};
