// The photon processes' post-step proposal: n mean free paths from the material's table, the
// photoelectric effect's absorption on the spot below the tables, no limit where a process has
// no table.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "G4Box.hh"
#include "G4ComptonScattering.hh"
#include "G4DynamicParticle.hh"
#include "G4Gamma.hh"
#include "G4LogicalVolume.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4PhotoElectricEffect.hh"
#include "G4ProductionCutsTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"

// Each case makes one proposal for a fresh photon track, then reads back the process's own
// interaction-length count and mean free path. The random count is therefore never predicted, only
// checked to be positive and to multiply into the proposal.
TEST(G4VGammaDiscreteProcess, ProposesItsTablesMeanFreePathsAndAbsorbsBelowThem) {
  G4NistManager* nist = G4NistManager::Instance();
  G4Material* lead = nist->FindOrBuildMaterial("G4_Pb");
  G4Material* water = nist->FindOrBuildMaterial("G4_WATER");
  auto* logical = new G4LogicalVolume(new G4Box("GammaWorld", 1. * m, 1. * m, 1. * m), lead,
                                      "GammaWorld");
  auto* world = new G4PVPlacement(nullptr, {}, logical, "GammaWorld", nullptr, false, 0);
  // a volume of a material no table was built for (not in the geometry)
  auto* elsewhere = new G4PVPlacement(
      nullptr, {}, new G4LogicalVolume(new G4Box("GammaElsewhere", 1. * cm, 1. * cm, 1. * cm),
                                       water, "GammaElsewhere"),
      "GammaElsewhere", nullptr, false, 0);
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  // The couples come from the volumes under this world, so lead gets one here and water, placed
  // outside it, does not. This has to precede the two table builds, which work from those couples.
  cuts->UpdateCoupleTable(world);
  G4PhotoElectricEffect phot;
  G4ComptonScattering compton;
  phot.BuildPhysicsTable(*G4Gamma::Definition());
  compton.BuildPhysicsTable(*G4Gamma::Definition());
  cuts->PhysicsTableUpdated();

  struct Case {
    G4VGammaDiscreteProcess* process;
    G4VPhysicalVolume* volume;
    G4double energy;
    // DBL_MAX is a third value: no limit is expected. The 1 nm cases include one without a volume,
    // so that absorption must not depend on finding a material.
    G4double mfp;  // expected mean free path [mm]; 0: the table's 1/sigma
  } cases[] = {
      {&phot, world, 100. * keV, 0.},          {&compton, world, 1. * MeV, 0.},
      {&phot, world, 0.5 * keV, 1. * nm},      {&phot, nullptr, 0.5 * keV, 1. * nm},
      {&compton, world, 0.5 * keV, DBL_MAX},   {&phot, nullptr, 100. * keV, DBL_MAX},
      {&compton, elsewhere, 1. * MeV, DBL_MAX}, {&phot, elsewhere, 100. * keV, DBL_MAX},
  };
  for (const Case& c : cases) {
    G4Track track(new G4DynamicParticle(G4Gamma::Definition(), {1., 0., 0.}, c.energy), 0., {});
    track.SetVolume(c.volume);
    // Starts at the opposite of the expected value, so the check below fails if the process leaves
    // it unwritten.
    G4ForceCondition condition = Forced;
    const G4double proposal = c.process->PostStepGetPhysicalInteractionLength(track, 0., &condition);
    const G4double n = c.process->GetNumberOfInteractionLengthLeft();
    const G4double mfp = c.process->GetCurrentInteractionLength();
    const std::string what = c.process->GetProcessName() + " at " +
                             std::to_string(c.energy / keV) + " keV in " +
                             (c.volume ? c.volume->GetName() : "no volume");
    EXPECT_EQ(condition, NotForced) << what;
    EXPECT_GT(n, 0.) << what;
    // Handled apart because n * DBL_MAX would overflow to infinity for n above 1 and fall short of
    // DBL_MAX for n below 1; the proposal has to be exactly DBL_MAX whatever n was drawn.
    if (c.mfp == DBL_MAX) {
      EXPECT_EQ(mfp, DBL_MAX) << what;
      EXPECT_EQ(proposal, DBL_MAX) << what;
      continue;
    }
    // Only cases in the lead world carry 0, so lead's couple is the right one for the cross
    // section.
    const G4double expected = c.mfp > 0. ? c.mfp
                                         : 1. / c.process->GetCrossSectionPerVolume(
                                                    c.energy, cuts->GetMaterialCutsCouple(lead));
    EXPECT_NEAR(mfp / expected, 1., 1e-9) << what;
    // With n = 0.5 and 1 nm (1e-6 mm), the proposal is 5e-7 mm.
    EXPECT_DOUBLE_EQ(proposal, n * mfp) << what;
  }
}
