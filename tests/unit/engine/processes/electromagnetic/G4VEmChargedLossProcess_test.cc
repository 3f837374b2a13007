// Loss tables of the ionisation processes against the models they are built from.
#include <gtest/gtest.h>

#include <cmath>

#include "G4EmCalculator.hh"
#include "G4Electron.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4NistManager.hh"
#include "G4ProductionCuts.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "G4eIonisation.hh"
#include "G4hIonisation.hh"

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

}  // namespace
