// A gun that adds one vertex per call of GeneratePrimaryVertex, holding the given number of
// identical primaries.
#pragma once

#include "G4ThreeVector.hh"
#include "G4VPrimaryGenerator.hh"

class G4ParticleDefinition;

class G4ParticleGun : public G4VPrimaryGenerator {
 public:
  explicit G4ParticleGun(G4int numberOfParticles = 1);
  G4ParticleGun(G4ParticleDefinition* definition, G4int numberOfParticles = 1);

  void GeneratePrimaryVertex(G4Event* event) override;

  void SetParticleDefinition(G4ParticleDefinition* definition);
  G4ParticleDefinition* GetParticleDefinition() const { return fDefinition; }
  void SetParticleEnergy(G4double kineticEnergy) { fKineticEnergy = kineticEnergy; }
  G4double GetParticleEnergy() const { return fKineticEnergy; }
  void SetParticleMomentumDirection(const G4ThreeVector& direction);
  const G4ThreeVector& GetParticleMomentumDirection() const { return fDirection; }
  // Sets energy and direction from a momentum [MeV/c].
  void SetParticleMomentum(const G4ThreeVector& momentum);
  void SetParticleMomentum(G4double momentum);
  G4double GetParticleMomentum() const;
  void SetParticleCharge(G4double charge) { fCharge = charge; }
  G4double GetParticleCharge() const { return fCharge; }
  void SetNumberOfParticles(G4int n) { fNumberOfParticles = n; }
  G4int GetNumberOfParticles() const { return fNumberOfParticles; }

 private:
  G4ParticleDefinition* fDefinition = nullptr;
  G4double fKineticEnergy = 1.0;  // [MeV]
  G4ThreeVector fDirection{1.0, 0.0, 0.0};
  G4double fCharge = 0.0;
  G4int fNumberOfParticles;
};
