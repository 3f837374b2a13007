#include "G4ParticleGun.hh"

#include <cmath>

#include "G4Event.hh"
#include "G4Exception.hh"
#include "G4ParticleDefinition.hh"
#include "G4PrimaryParticle.hh"
#include "G4PrimaryVertex.hh"

G4ParticleGun::G4ParticleGun(G4int numberOfParticles) : fNumberOfParticles(numberOfParticles) {}

G4ParticleGun::G4ParticleGun(G4ParticleDefinition* definition, G4int numberOfParticles)
    : fNumberOfParticles(numberOfParticles) {
  SetParticleDefinition(definition);
}

void G4ParticleGun::SetParticleDefinition(G4ParticleDefinition* definition) {
  if (definition == nullptr) {
    G4Exception("G4ParticleGun::SetParticleDefinition", "EVENT101", JustWarning,
                "null particle definition; the gun keeps its previous particle");
    return;
  }
  fDefinition = definition;
  fCharge = definition->GetPDGCharge();
}

void G4ParticleGun::SetParticleMomentumDirection(const G4ThreeVector& direction) {
  if (direction.mag2() <= 0.0) {
    G4Exception("G4ParticleGun::SetParticleMomentumDirection", "EVENT102", JustWarning,
                "zero direction vector; the gun keeps its previous direction");
    return;
  }
  fDirection = direction.unit();
}

void G4ParticleGun::SetParticleMomentum(const G4ThreeVector& momentum) {
  if (momentum.mag2() <= 0.0) return;
  fDirection = momentum.unit();
  SetParticleMomentum(momentum.mag());
}

void G4ParticleGun::SetParticleMomentum(G4double momentum) {
  const G4double m = fDefinition ? fDefinition->GetPDGMass() : 0.0;
  fKineticEnergy = std::sqrt(momentum * momentum + m * m) - m;
}

G4double G4ParticleGun::GetParticleMomentum() const {
  const G4double m = fDefinition ? fDefinition->GetPDGMass() : 0.0;
  return std::sqrt(fKineticEnergy * (fKineticEnergy + 2.0 * m));
}

void G4ParticleGun::GeneratePrimaryVertex(G4Event* event) {
  if (fDefinition == nullptr) {
    G4Exception("G4ParticleGun::GeneratePrimaryVertex", "EVENT103", EventMustBeAborted,
                "the particle gun has no particle definition");
  }
  auto* vertex = new G4PrimaryVertex(fPosition, fTime);
  for (G4int i = 0; i < fNumberOfParticles; ++i) {
    auto* particle = new G4PrimaryParticle(fDefinition);
    particle->SetKineticEnergy(fKineticEnergy);
    particle->SetMomentumDirection(fDirection);
    particle->SetCharge(fCharge);
    vertex->SetPrimary(particle);
  }
  event->AddPrimaryVertex(vertex);
}
