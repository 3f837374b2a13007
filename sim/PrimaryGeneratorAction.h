// The primary generator: a gun firing a chosen number of identical primaries per event, each in
// its own vertex, from 200 mm upstream of the target's entrance face along +x.
#pragma once

#include <string>

#include "G4VUserPrimaryGeneratorAction.hh"

class G4Event;
class G4ParticleDefinition;
class G4ParticleGun;

class PrimaryGeneratorAction : public G4VUserPrimaryGeneratorAction {
 public:
  PrimaryGeneratorAction();
  ~PrimaryGeneratorAction() override;

  PrimaryGeneratorAction(const PrimaryGeneratorAction&) = delete;
  PrimaryGeneratorAction& operator=(const PrimaryGeneratorAction&) = delete;

  void GeneratePrimaries(G4Event* event) override;

  void setEnergyAndParticles(double kineticEnergy, int count);
  void setParticleDefinition(G4ParticleDefinition* definition);
  std::string getParticleName() const;

  double getEnergy() const { return energy; }
  int getParticlesPerEvent() const { return particlesPerEvent; }

 private:
  G4ParticleGun* particleGun;  // owned
  double energy = 0.0;         // kinetic energy of every primary [MeV]
  int particlesPerEvent = 0;
};
