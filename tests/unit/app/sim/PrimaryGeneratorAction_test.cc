#include "PrimaryGeneratorAction.h"

#include <gtest/gtest.h>

#include "G4Event.hh"
#include "G4Neutron.hh"
#include "G4PrimaryParticle.hh"
#include "G4PrimaryVertex.hh"
#include "G4SystemOfUnits.hh"

TEST(PrimaryGeneratorAction, ThreeIdenticalVerticesUpstreamOfTheTarget) {
  PrimaryGeneratorAction generator;
  EXPECT_EQ(generator.getParticleName(), "e-");
  generator.setParticleDefinition(G4Neutron::NeutronDefinition());
  EXPECT_EQ(generator.getParticleName(), "neutron");
  generator.setEnergyAndParticles(100. * MeV, 3);
  G4Event event;
  generator.GeneratePrimaries(&event);
  ASSERT_EQ(event.GetNumberOfPrimaryVertex(), 3);
  for (int i = 0; i < 3; ++i) {
    const G4PrimaryVertex* vertex = event.GetPrimaryVertex(i);
    EXPECT_EQ(vertex->GetPosition(), G4ThreeVector(-200. * mm, 0, 0));
    ASSERT_EQ(vertex->GetNumberOfParticle(), 1);
    const G4PrimaryParticle* particle = vertex->GetPrimary(0);
    EXPECT_EQ(particle->GetParticleDefinition(), G4Neutron::NeutronDefinition());
    EXPECT_DOUBLE_EQ(particle->GetKineticEnergy(), 100. * MeV);
    EXPECT_EQ(particle->GetMomentumDirection(), G4ThreeVector(1, 0, 0));
  }
}

TEST(PrimaryGeneratorAction, NoPrimariesForACountOfZeroOrLess) {
  PrimaryGeneratorAction generator;
  for (int count : {0, -2}) {
    generator.setEnergyAndParticles(1. * MeV, count);
    G4Event event;
    generator.GeneratePrimaries(&event);
    EXPECT_EQ(event.GetNumberOfPrimaryVertex(), 0);
  }
}
