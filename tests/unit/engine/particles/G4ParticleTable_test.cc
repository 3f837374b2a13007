#include "G4ParticleTable.hh"

#include <gtest/gtest.h>

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Electron.hh"
#include "G4Gamma.hh"
#include "G4He3.hh"
#include "G4IonTable.hh"
#include "G4Neutron.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4Triton.hh"

TEST(G4ParticleTable, NamedParticles) {
  struct Case {
    G4ParticleDefinition* definition;
    const char* name;
    double massMeV;
    double charge;
    int pdg;
  };
  const Case cases[] = {
      {G4Electron::ElectronDefinition(), "e-", 0.51099895, -1, 11},
      {G4Positron::PositronDefinition(), "e+", 0.51099895, 1, -11},
      {G4Gamma::GammaDefinition(), "gamma", 0.0, 0, 22},
      {G4Proton::ProtonDefinition(), "proton", 938.272, 1, 2212},
      {G4Neutron::NeutronDefinition(), "neutron", 939.565, 0, 2112},
      {G4Deuteron::DeuteronDefinition(), "deuteron", 1875.613, 1, 1000010020},
      {G4Triton::TritonDefinition(), "triton", 2808.921, 1, 1000010030},
      {G4He3::He3Definition(), "He3", 2808.392, 2, 1000020030},
      {G4Alpha::AlphaDefinition(), "alpha", 3727.379, 2, 1000020040},
  };
  auto* table = G4ParticleTable::GetParticleTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.definition->GetParticleName(), c.name);
    EXPECT_NEAR(c.definition->GetPDGMass() / MeV, c.massMeV, 2e-3);
    EXPECT_DOUBLE_EQ(c.definition->GetPDGCharge() / eplus, c.charge);
    EXPECT_EQ(c.definition->GetPDGEncoding(), c.pdg);
    EXPECT_EQ(table->FindParticle(c.name), c.definition);
    EXPECT_EQ(table->FindParticle(c.pdg), c.definition);
  }
  EXPECT_EQ(table->FindParticle("Proton"), nullptr);
  EXPECT_EQ(table->FindParticle("electron"), nullptr);
}

TEST(G4IonTable, FragmentsByZAndA) {
  G4IonTable* ions = G4ParticleTable::GetParticleTable()->GetIonTable();
  EXPECT_EQ(ions->GetIon(2, 4), G4Alpha::Definition());
  EXPECT_EQ(ions->GetIon(1, 2), G4Deuteron::Definition());
  G4ParticleDefinition* c12 = ions->GetIon(6, 12);
  ASSERT_NE(c12, nullptr);
  EXPECT_EQ(c12->GetParticleName(), "C12");
  EXPECT_EQ(c12->GetAtomicNumber(), 6);
  EXPECT_EQ(c12->GetAtomicMass(), 12);
  EXPECT_EQ(c12->GetBaryonNumber(), 12);
  EXPECT_DOUBLE_EQ(c12->GetPDGCharge(), 6 * eplus);
  EXPECT_EQ(c12->GetPDGEncoding(), 1000060120);
  EXPECT_EQ(ions->GetIon(6, 12), c12);
  // The C12 nucleus is 11174.86 MeV (AME); the liquid-drop mass is within 0.1%.
  EXPECT_NEAR(c12->GetPDGMass() / MeV, 11174.86, 11.0);
  EXPECT_EQ(ions->GetIon(0, 1), nullptr);
  EXPECT_EQ(ions->GetIon(8, 4), nullptr);
}
