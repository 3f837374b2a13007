#include "PrimaryGeneratorAction.h"

#include "G4Event.hh"
#include "G4ParticleDefinition.hh"
#include "G4ParticleGun.hh"
#include "G4ParticleTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4ThreeVector.hh"

PrimaryGeneratorAction::PrimaryGeneratorAction() : particleGun(new G4ParticleGun(1)) {
  particleGun->SetParticleDefinition(G4ParticleTable::GetParticleTable()->FindParticle("e-"));
  particleGun->SetParticlePosition(G4ThreeVector(0., 0., 0.));
}

PrimaryGeneratorAction::~PrimaryGeneratorAction() { delete particleGun; }

void PrimaryGeneratorAction::GeneratePrimaries(G4Event* event) {
  particleGun->SetParticlePosition(G4ThreeVector(-20. * CLHEP::cm, 0., 0.));
  particleGun->SetParticleMomentumDirection(G4ThreeVector(1., 0., 0.));
  for (int i = 0; i < particlesPerEvent; ++i) {
    particleGun->SetParticleEnergy(energy);
    particleGun->GeneratePrimaryVertex(event);
  }
}

void PrimaryGeneratorAction::setEnergyAndParticles(double kineticEnergy, int count) {
  energy = kineticEnergy;
  particlesPerEvent = count;
}

void PrimaryGeneratorAction::setParticleDefinition(G4ParticleDefinition* definition) {
  particleGun->SetParticleDefinition(definition);
}

std::string PrimaryGeneratorAction::getParticleName() const {
  const G4ParticleDefinition* definition = particleGun->GetParticleDefinition();
  return definition != nullptr ? std::string(definition->GetParticleName()) : std::string();
}
