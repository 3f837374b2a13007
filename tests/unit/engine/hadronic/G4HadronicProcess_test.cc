#include <gtest/gtest.h>

#include <CLHEP/Random/MTwistEngine.h>

#include <algorithm>
#include <cmath>

#include "G4Box.hh"
#include "G4DynamicParticle.hh"
#include "G4Element.hh"
#include "G4HadronElasticProcess.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4HadronicKinematics.hh"
#include "G4LogicalVolume.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4NeutronCaptureProcess.hh"
#include "G4Neutron.hh"
#include "G4NistManager.hh"
#include "G4NucleonCascade.hh"
#include "G4PVPlacement.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4Step.hh"
#include "G4StreamEngine.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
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

// The fraction x = |t| / tmax follows c e^(-c x) / (1 - e^-c) on [0, 1): 200000 draws per c
// from a stream engine (the ziggurat's exponential), counted in 20 bins of equal probability.
// Chi-square below 45.3 (19 degrees of freedom: exceeded by chance once in 1000) and the mean
// within 4 standard errors of 1/c - 1/(e^c - 1); from c = 1e-4 (a nearly flat transfer) to 240
// (a 100 MeV proton on lead), and the flat case below 1e-6.
TEST(G4HadronicKinematics, TransferFractionFollowsTheTruncatedExponential) {
  G4StreamEngine engine;
  engine.SetStream(2024, 11);
  constexpr int kBins = 20;
  constexpr int kDraws = 200000;
  for (G4double c : {5e-7, 1e-4, 0.05, 0.7, 2.27, 10., 240.}) {
    const G4double norm = c < 1e-6 ? 1. : -std::expm1(-c);
    G4int counts[kBins] = {};
    G4double sum = 0., sum2 = 0.;
    for (int n = 0; n < kDraws; ++n) {
      const G4double x = G4HadronicKinematics::SampleTransferFraction(c, engine);
      ASSERT_TRUE(x >= 0. && x < 1.) << "c " << c << " x " << x;
      const G4double cdf = c < 1e-6 ? x : -std::expm1(-c * x) / norm;
      ++counts[std::min(kBins - 1, static_cast<int>(cdf * kBins))];
      sum += x;
      sum2 += x * x;
    }
    G4double chi2 = 0.;
    const G4double expected = static_cast<G4double>(kDraws) / kBins;
    for (G4int k : counts) chi2 += (k - expected) * (k - expected) / expected;
    EXPECT_LT(chi2, 45.3) << "c " << c;
    const G4double mean = sum / kDraws;
    const G4double error = std::sqrt((sum2 / kDraws - mean * mean) / kDraws);
    const G4double exact = c < 1e-6 ? 0.5 : 1. / c - 1. / std::expm1(c);
    EXPECT_NEAR(mean, exact, 4. * error) << "c " << c;
  }
}

// Elastic final states on single-element targets, for a track along a tilted direction:
// the energy balances (the new energy plus the recoil's, left locally or carried by the light
// recoil, is the incident energy), the direction stays a unit vector, and momentum is conserved:
// the recoil's momentum is the incident one minus the scattered one (vector by vector where the
// recoil is emitted, in magnitude p_R^2 = T_R (T_R + 2M) where it is not). The mean recoil
// energy is the analytic one of exp(-b|t|) on [0, tmax], T_R = |t| / 2M: tmax/2M (1/c -
// 1/(e^c - 1)), within 4 standard errors of 20000 scatterings.
TEST(G4HadronElasticProcess, FinalStatesConserveEnergyAndMomentumAndFollowTheSlope) {
  struct Case {
    const char* material;
    bool neutron;
    G4double energy;  // [MeV]
    G4double mass;    // [MeV] the target nucleus's
    G4int emitsZ;     // charge of the emitted recoil, 0 when left locally
  } cases[] = {{"G4_Pb", true, 2., 0., 0},  {"G4_Pb", true, 0.01, 0., 0},
               {"G4_Pb", false, 100., 0., 0}, {"G4_Al", true, 20., 0., 0},
               {"G4_H", true, 1., 0., 1},    {"G4_H", false, 60., 0., 1},
               {"G4_He", true, 3., 0., 2}};
  G4Random::getTheEngine()->setSeed(9173, 0);
  G4NuclearMassTable masses;
  for (Case& c : cases) {
    G4Material* material = G4NistManager::Instance()->FindOrBuildMaterial(c.material);
    G4Box box("box", 1. * m, 1. * m, 1. * m);
    G4LogicalVolume logical(&box, material, "target");
    G4PVPlacement placed(nullptr, G4ThreeVector(), &logical, "target", nullptr, false, 0);
    G4HadronElasticProcess elastic;
    const G4ParticleDefinition* particle =
        c.neutron ? G4Neutron::Definition() : G4Proton::Definition();
    elastic.SetParticle(particle);
    const G4Element* element = material->GetElement(0);
    const G4int Z = element->GetZasInt();
    const G4int A = std::max(Z, static_cast<G4int>(std::lround(element->GetN())));
    masses.proton = G4Proton::Definition()->GetPDGMass();
    masses.neutron = G4Neutron::Definition()->GetPDGMass();
    const G4double M = Z == 1 && A == 1 ? masses.proton : masses.Mass(Z, A);
    const G4double mass = particle->GetPDGMass();
    const G4double T = c.energy * MeV;
    const G4ThreeVector in = G4ThreeVector(0.48, -0.6, 0.64).unit();
    const G4double p = std::sqrt(T * (T + 2. * mass));
    const G4double tmax = 4. * M * M * p * p / ((mass + M) * (mass + M) + 2. * M * T);
    const G4double radius = 1.16 * std::cbrt(static_cast<G4double>(A)) * fermi;
    const G4double slope = radius * radius / (hbarc * hbarc) / 4.;
    const G4double b = slope * tmax;
    const G4double expected = tmax / (2. * M) * (1. / b - 1. / std::expm1(b));
    G4double sum = 0., sum2 = 0.;
    constexpr int kScatterings = 20000;
    for (int n = 0; n < kScatterings; ++n) {
      G4Track track(new G4DynamicParticle(particle, in, T), 0., G4ThreeVector());
      track.SetVolume(&placed);
      G4Step step;
      auto* change =
          static_cast<G4ParticleChangeForHadronElastic*>(elastic.PostStepDoIt(track, step));
      const G4double T1 = change->GetEnergy();
      const G4ThreeVector out = *change->GetMomentumDirection();
      ASSERT_NEAR(out.mag(), 1., 1e-14) << c.material;
      G4double TR = change->GetLocalEnergyDeposit();
      const G4double p1 = std::sqrt(T1 * (T1 + 2. * mass));
      const G4ThreeVector transfer = p * in - p1 * out;
      if (c.emitsZ > 0) {
        ASSERT_EQ(change->GetNumberOfSecondaries(), 1) << c.material;
        const G4Track* recoil = change->GetSecondary(0);
        ASSERT_EQ(recoil->GetDefinition()->GetPDGCharge(), c.emitsZ * eplus);
        ASSERT_EQ(TR, 0.);
        TR = recoil->GetKineticEnergy();
        const G4double pR = std::sqrt(TR * (TR + 2. * recoil->GetDefinition()->GetPDGMass()));
        ASSERT_NEAR((pR * recoil->GetMomentumDirection() - transfer).mag(), 0., 1e-9 * p)
            << c.material << " " << T;
      } else {
        ASSERT_EQ(change->GetNumberOfSecondaries(), 0) << c.material;
        ASSERT_NEAR(transfer.mag2(), TR * (TR + 2. * M), 1e-9 * p * p) << c.material << " " << T;
      }
      ASSERT_NEAR(T1 + TR, T, 1e-14 * T) << c.material;
      sum += TR;
      sum2 += TR * TR;
    }
    const G4double mean = sum / kScatterings;
    const G4double error = std::sqrt((sum2 / kScatterings - mean * mean) / kScatterings);
    EXPECT_NEAR(mean, expected, 4. * error) << c.material << " " << T << " MeV, b tmax " << b;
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
