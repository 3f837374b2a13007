#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <algorithm>
#include <cmath>

#include "G4Element.hh"
#include "G4HadronElasticProcess.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4HadronicKinematics.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4NeutronCaptureProcess.hh"
#include "G4Neutron.hh"
#include "G4NistManager.hh"
#include "G4NucleonCascade.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "Randomize.hh"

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

// The table look-up a step makes follows the direct sum over elements within the grid's stated
// 1% (log-log interpolation, 50 points per decade), for each neutron channel, in an element and
// in a compound, with the look-up switching between the two materials as a track crossing
// volumes would: a remembered table must never answer for the other material.
TEST(G4HadronicProcess, TableLookUpFollowsTheDirectSumAcrossMaterials) {
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  const G4Material* lead = G4NistManager::Instance()->FindOrBuildMaterial("G4_Pb");
  const G4Material* water = G4NistManager::Instance()->FindOrBuildMaterial("G4_WATER");
  const G4MaterialCutsCouple* couples[] = {cuts->FindOrBuildCouple(lead),
                                           cuts->FindOrBuildCouple(water)};
  G4HadronElasticProcess elastic;
  G4HadronInelasticProcess inelastic("neutronInelastic");
  G4NeutronCaptureProcess capture;
  G4HadronicProcess* processes[] = {&elastic, &inelastic, &capture};
  for (G4HadronicProcess* process : processes) process->SetParticle(G4Neutron::Definition());
  // thermal, the 1/v and flat stretches, above the inelastic threshold of lead (0.86 MeV; the
  // grid interval holding a threshold interpolates it more coarsely), the join at 14 MeV
  const G4double energies[] = {2.53e-8, 3.3e-7, 1.7e-4, 0.021, 1.3, 7.7, 13.9, 14.1, 250.};
  for (G4HadronicProcess* process : processes) {
    for (G4double e : energies) {
      for (G4int round = 0; round < 2; ++round) {
        for (const G4MaterialCutsCouple* couple : couples) {
          const G4double direct = process->ComputeCrossSectionPerVolume(e, couple->GetMaterial());
          const G4double table = process->GetCrossSectionPerVolume(e, couple);
          EXPECT_NEAR(table, direct, 0.01 * direct)
              << process->GetProcessName() << " in " << couple->GetMaterial()->GetName() << " at "
              << e << " MeV";
        }
      }
    }
  }
}

// The momentum transfer follows exp(-b|t|) on [0, tmax]: the sampler's series branch (b tmax
// below 0.1) and the library branch give the inverse of the distribution function to rounding,
// and the rotation from the z axis matches CLHEP's rotateUz.
TEST(G4HadronicKinematics, TransferSamplerAndRotationMatchTheirClosedForms) {
  for (G4double c : {2e-6, 1e-4, 0.003, 0.05, 0.0999, 0.1, 0.7, 5.}) {
    const G4double slope = 3e-4, tmax = c / slope;
    for (G4double u : {1e-3, 0.1, 0.5, 0.9, 0.999999}) {
      const G4double exact = -std::log1p(-u * -std::expm1(-c)) / slope;
      // the library branch, 1 - u (1 - e^-c) before its logarithm, loses digits for a small u
      const G4double tolerance = c < 0.1 ? 1e-14 : 1e-11;
      EXPECT_NEAR(G4HadronicKinematics::SampleTransfer(slope, tmax, u), exact, tolerance * exact)
          << "b tmax " << c << " u " << u;
    }
  }
  const CLHEP::Hep3Vector v(0.3, -0.4, std::sqrt(0.75));
  for (const CLHEP::Hep3Vector& axis :
       {CLHEP::Hep3Vector(0., 0., 1.), CLHEP::Hep3Vector(0., 0., -1.),
        CLHEP::Hep3Vector(0.6, 0., 0.8), CLHEP::Hep3Vector(-0.48, 0.6, -0.64)}) {
    CLHEP::Hep3Vector expected = v;
    expected.rotateUz(axis);
    EXPECT_NEAR((G4HadronicKinematics::FromZ(v, axis) - expected).mag(), 0., 1e-15);
  }
}

namespace {
// SelectElement is the processes' own; the test reaches it through a subclass.
class ElasticProbe : public G4HadronElasticProcess {
 public:
  using G4HadronicProcess::SelectElement;
};
}  // namespace

// In a compound the target element is picked with the probability of its share of the cross
// section: the same from the tables (a couple in use) as from the direct sum (a material without
// tables), at 2 MeV in water (hydrogen about 70% of the neutron elastic) and at 50 MeV.
TEST(G4HadronicProcess, TargetElementOfACompoundFollowsItsShare) {
  G4Material* water = G4NistManager::Instance()->FindOrBuildMaterial("G4_WATER");
  const G4MaterialCutsCouple* couple =
      G4ProductionCutsTable::GetProductionCutsTable()->FindOrBuildCouple(water);
  ElasticProbe elastic;
  elastic.SetParticle(G4Neutron::Definition());
  ASSERT_GT(elastic.GetCrossSectionPerVolume(1. * MeV, couple), 0.);  // builds water's table
  G4Random::getTheEngine()->setSeed(4711, 0);
  for (G4double e : {2. * MeV, 50. * MeV}) {
    const G4double* atoms = water->GetVecNbOfAtomsPerVolume();
    G4double shareH = 0., total = 0.;
    for (std::size_t k = 0; k < water->GetNumberOfElements(); ++k) {
      const G4double s = atoms[k] * elastic.ElementCrossSection(e, water->GetElement(static_cast<G4int>(k)));
      total += s;
      if (water->GetElement(static_cast<G4int>(k))->GetZasInt() == 1) shareH = s;
    }
    const G4double p = shareH / total;
    const G4int draws = 40000;
    G4int hydrogen = 0;
    for (G4int i = 0; i < draws; ++i) hydrogen += elastic.SelectElement(e, water)->GetZasInt() == 1;
    // four standard deviations of the binomial count
    EXPECT_NEAR(hydrogen, p * draws, 4. * std::sqrt(draws * p * (1. - p))) << e << " MeV";
  }
}
