// Loss tables of the ionisation processes against the models they are built from.
#include <gtest/gtest.h>

#include <cmath>

#include "G4Box.hh"
#include "G4DynamicParticle.hh"
#include "G4Electron.hh"
#include "G4EmCalculator.hh"
#include "G4LogicalVolume.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4Positron.hh"
#include "G4ProductionCuts.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4Step.hh"
#include "G4StreamEngine.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"
#include "G4eIonisation.hh"
#include "G4hIonisation.hh"
#include "Randomize.hh"

namespace {

struct LossCase {
  const char* material;
  G4VEmChargedLossProcess* process;
  G4ParticleDefinition* particle;
  const char* name;
};

TEST(G4VEmChargedLossProcess, TablesFollowTheModelsAndInvertTheirRange)
{
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  G4EmCalculator calc;
  G4eIonisation eIoni;
  G4hIonisation hIoni;
  const std::vector<LossCase> cases = {{"G4_Al", &eIoni, G4Electron::Definition(), "eIoni"},
                                       {"G4_Pb", &eIoni, G4Electron::Definition(), "eIoni"},
                                       {"G4_Cu", &hIoni, G4Proton::Definition(), "hIoni"}};
  for (const auto& c : cases) {
    const G4Material* mat = G4NistManager::Instance()->FindOrBuildMaterial(c.material);
    const G4MaterialCutsCouple* couple = cuts->FindOrBuildCouple(mat);
    ASSERT_NE(couple, nullptr);
    c.process->BuildPhysicsTable(*c.particle);
    const G4double eCut = cuts->GetEnergyCut(couple, idxG4ElectronCut);
    const G4double gCut = cuts->GetEnergyCut(couple, idxG4GammaCut);
    for (G4double e : {0.05, 1., 10., 200.}) {
      const G4double energy = e * CLHEP::MeV;
      G4double expected = calc.ComputeDEDX(energy, c.particle, c.name, mat, eCut);
      if (c.particle == G4Electron::Definition())
        expected += calc.ComputeDEDX(energy, c.particle, "eBrem", mat, gCut);
      // Linear interpolation on 20 points per decade: 1% covers the curvature of dE/dx.
      EXPECT_NEAR(c.process->GetDEDX(energy, couple) / expected, 1., 0.01)
          << c.material << " " << c.name << " " << e;
      const G4double range = c.process->GetRange(energy, couple);
      EXPECT_GT(range, 0.);
      EXPECT_NEAR(c.process->GetKineticEnergy(range, couple) / energy, 1., 0.01)
          << c.material << " " << c.name << " " << e;
    }
    // The restricted range is longer than the CSDA range, never shorter.
    EXPECT_GE(c.process->GetRange(10. * CLHEP::MeV, couple),
              0.99 * calc.GetCSDARange(10. * CLHEP::MeV, c.particle, mat));
  }
}

// The fluctuation sampler keeps the gamma distribution's mean shape/rate and variance
// shape/rate^2 for thin (shape < 1) and thick layers alike.
TEST(G4VEmChargedLossProcess, FluctuationKeepsMeanAndVariance)
{
  for (G4double shape : {0.3, 1., 4., 300.}) {
    const G4double mean = 2.;
    const int n = 200000;
    G4double sum = 0., sum2 = 0.;
    for (int k = 0; k < n; ++k) {
      const G4double x = G4VEmChargedLossProcess::SampleGamma(shape, mean);
      ASSERT_GT(x, 0.);
      sum += x;
      sum2 += x * x;
    }
    const G4double m = sum / n;
    const G4double var = sum2 / n - m * m;
    const G4double expectedVar = mean * mean / shape;
    // Standard error of the mean is sqrt(var / n), about 0.4% at shape 0.3: 5 sigma.
    EXPECT_NEAR(m / mean, 1., 5. * std::sqrt(expectedVar / n) / mean) << shape;
    // The variance estimate spreads by sqrt((kurtosis + 2) / n) relative, about 1% at
    // shape 0.3: 5% is 5 sigma.
    EXPECT_NEAR(var / expectedVar, 1., 0.05) << shape;
  }
}

// The stepping loop applies the loss to the step itself; it must leave the step as the
// particle change of AlongStepDoIt does, to the bit, with the same numbers drawn: mean loss
// with fluctuations, a thick step (inverse range), a particle stopping, a positron left alive.
TEST(G4VEmChargedLossProcess, LossAppliedToTheStepEqualsItsParticleChange)
{
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  G4Material* pb = G4NistManager::Instance()->FindOrBuildMaterial("G4_Pb");
  G4Box box("box", 1. * CLHEP::m, 1. * CLHEP::m, 1. * CLHEP::m);
  G4LogicalVolume logical(&box, pb, "box");
  logical.SetMaterialCutsCouple(cuts->FindOrBuildCouple(pb));
  G4PVPlacement placed(nullptr, G4ThreeVector(), &logical, "box", nullptr, false, 0);
  G4eIonisation eIoni, positronIoni;
  G4hIonisation hIoni;
  eIoni.BuildPhysicsTable(*G4Electron::Definition());
  positronIoni.BuildPhysicsTable(*G4Positron::Definition());
  hIoni.BuildPhysicsTable(*G4Proton::Definition());
  const struct {
    G4VEmChargedLossProcess* process;
    const G4ParticleDefinition* particle;
    G4double energy, step;  // [MeV], [mm]
    G4TrackStatus after;
  } cases[] = {{&eIoni, G4Electron::Definition(), 10., 0.01, fAlive},
               {&eIoni, G4Electron::Definition(), 10., 2., fAlive},
               {&eIoni, G4Electron::Definition(), 0.3, 5., fStopAndKill},
               {&positronIoni, G4Positron::Definition(), 0.3, 5., fStopButAlive},
               {&hIoni, G4Proton::Definition(), 100., 1., fAlive},
               {&hIoni, G4Proton::Definition(), 100., 8., fAlive}};
  G4StreamEngine engine;
  G4Random::SetThreadEngine(&engine);
  for (const auto& c : cases) {
    G4Step viaChange, direct;
    G4Track track(new G4DynamicParticle(c.particle, G4ThreeVector(0., 0., 1.), c.energy), 0.,
                  G4ThreeVector());
    track.SetVolume(&placed);
    track.SetWeight(0.75);
    G4double energy[2], deposit[2], weight[2];
    G4TrackStatus status[2];
    G4Step* steps[2] = {&viaChange, &direct};
    for (int k = 0; k < 2; ++k) {
      engine.SetStream(7, 11);
      track.SetTrackStatus(fAlive);
      steps[k]->InitializeStep(&track);
      steps[k]->SetStepLength(c.step * CLHEP::mm);
      track.SetStep(steps[k]);
      c.process->StartTracking(&track);
      G4double safety = 0.;
      G4GPILSelection selection;
      c.process->AlongStepGetPhysicalInteractionLength(track, 0., DBL_MAX, safety, &selection);
      if (k == 0) {
        c.process->AlongStepDoIt(track, *steps[k])->UpdateStepForAlongStep(steps[k]);
      } else {
        c.process->ApplyAlongStep(track, *steps[k]);
      }
      energy[k] = steps[k]->GetPostStepPoint()->GetKineticEnergy();
      deposit[k] = steps[k]->GetTotalEnergyDeposit();
      weight[k] = steps[k]->GetPostStepPoint()->GetWeight();
      status[k] = track.GetTrackStatus();
    }
    const std::string what = c.particle->GetParticleName() + " " + std::to_string(c.energy) +
                             " MeV, " + std::to_string(c.step) + " mm";
    EXPECT_EQ(energy[0], energy[1]) << what;
    EXPECT_EQ(deposit[0], deposit[1]) << what;
    EXPECT_EQ(weight[0], weight[1]) << what;
    EXPECT_EQ(status[0], status[1]) << what;
    EXPECT_EQ(status[1], c.after) << what;
    EXPECT_GT(deposit[1], 0.) << what;
    EXPECT_NEAR(energy[1] + deposit[1], c.energy, 1e-12 * c.energy) << what;
  }
  G4Random::SetThreadEngine(nullptr);
}

}  // namespace
