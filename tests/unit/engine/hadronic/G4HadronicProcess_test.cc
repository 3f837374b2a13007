#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <algorithm>
#include <cmath>

#include "G4Element.hh"
#include "G4HadronElasticProcess.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4Material.hh"
#include "G4NeutronCaptureProcess.hh"
#include "G4Neutron.hh"
#include "G4NistManager.hh"
#include "G4NucleonCascade.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"

TEST(G4HadronicProcess, CrossSectionPerVolumeIsAtomDensityTimesElementValue) {
  const G4Material* fe = G4NistManager::Instance()->FindOrBuildMaterial("G4_Fe");
  ASSERT_NE(fe, nullptr);
  G4HadronInelasticProcess inelastic("neutronInelastic");
  inelastic.SetParticle(G4Neutron::Definition());
  const G4double e = 100. * MeV;
  const G4double perAtom =
      G4NucleonNucleusXS::Compute(true, e, 26, fe->GetElement(0)->GetN()).inelastic;
  EXPECT_NEAR(inelastic.ComputeCrossSectionPerVolume(e, fe),
              fe->GetTotNbOfAtomsPerVolume() * perAtom, 1e-9 * perAtom * fe->GetTotNbOfAtomsPerVolume());
  EXPECT_EQ(inelastic.GetProcessName(), "neutronInelastic");
  EXPECT_EQ(G4HadronElasticProcess().GetProcessName(), "hadElastic");
  EXPECT_EQ(G4NeutronCaptureProcess().GetProcessName(), "nCapture");
  EXPECT_FALSE(G4NeutronCaptureProcess().IsApplicable(*G4Proton::Definition()));
}

// Every element of the material dialog (Z = 1..56, 72..88): finite cross sections over the
// tracked range and final states that conserve energy, charge and baryon number.
TEST(G4HadronicProcess, EveryDialogElementGivesFiniteCrossSectionsAndBalancedFinalStates) {
  G4NuclearMassTable masses;
  G4NucleonCascade cascade(masses);
  CLHEP::MTwistEngine engine(7);
  for (G4int Z = 1; Z <= 88; ++Z) {
    if (Z > 56 && Z < 72) continue;
    const G4String name = "G4_" + G4NistManager::Instance()->FindOrBuildElement(Z)->GetSymbol();
    const G4Element* element = G4NistManager::Instance()->FindOrBuildMaterial(name)->GetElement(0);
    const G4int A = std::max(Z, static_cast<G4int>(std::lround(element->GetN())));
    for (G4double e : {1e-9, 1e-6, 1e-3, 0.1, 1., 5., 14., 100., 1000., 10000.}) {
      for (G4bool neutron : {true, false}) {
        const G4NucleonElementXS xs = G4NucleonNucleusXS::Compute(neutron, e, Z, element->GetN());
        ASSERT_TRUE(std::isfinite(xs.Total()) && xs.elastic >= 0. && xs.inelastic >= 0.)
            << "Z " << Z << " E " << e;
        if (xs.inelastic <= 0.) continue;
        G4HadronicFinalState fs;
        if (!cascade.Inelastic(!neutron, e, Z, A, engine, fs)) continue;
        G4double energy = fs.localDeposit;
        G4int charge = fs.residualZ, baryons = fs.residualA;
        if (fs.residualA > 0) energy += masses.Mass(fs.residualZ, fs.residualA);
        for (const auto& p : fs.products) {
          energy += p.momentum.e();
          charge += p.Z;
          baryons += p.A;
        }
        const G4double initial = e + (neutron ? masses.neutron : masses.proton) + masses.Mass(Z, A);
        EXPECT_NEAR(energy, initial, 1e-6) << "Z " << Z << " E " << e;
        EXPECT_EQ(charge, Z + (neutron ? 0 : 1));
        EXPECT_EQ(baryons, A + 1);
      }
    }
    G4HadronicFinalState capture;
    if (cascade.Capture(0.0253e-6, Z, A, engine, capture)) {
      // Radiative only: gammas, plus the deuteron itself for hydrogen.
      for (const auto& p : capture.products) EXPECT_TRUE(p.A == 0 || (Z == 1 && p.A == 2));
    }
  }
}
