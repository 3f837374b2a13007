// Positron annihilation ("annihil") with atomic electrons taken as free and at rest: in flight
// into two photons with Heitler's cross section and energy sharing, at rest into two
// back-to-back photons of m c^2. The at-rest part acts at once (no positronium lifetime).
#pragma once

#include "G4VRestDiscreteProcess.hh"

class G4eplusAnnihilation : public G4VRestDiscreteProcess {
 public:
  G4VProcess* CloneForWorker() const override { return new G4eplusAnnihilation(*this); }
  explicit G4eplusAnnihilation(const G4String& name = "annihil");

  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
  G4bool GetSecondaryParticles(std::vector<const G4ParticleDefinition*>& made) const override;
  G4double GetCrossSectionPerVolume(G4double kineticEnergy,
                                    const G4MaterialCutsCouple* couple) override;
  G4VParticleChange* PostStepDoIt(const G4Track& track, const G4Step& step) override;
  G4VParticleChange* AtRestDoIt(const G4Track& track, const G4Step& step) override;

 protected:
  G4double GetMeanFreePath(const G4Track& track, G4double previousStepSize,
                           G4ForceCondition* condition) override;
  G4double GetMeanLifeTime(const G4Track& track, G4ForceCondition* condition) override;
};
