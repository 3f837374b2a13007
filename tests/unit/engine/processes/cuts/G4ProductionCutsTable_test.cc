#include "G4ProductionCutsTable.hh"

#include <gtest/gtest.h>

#include "G4Electron.hh"
#include "G4Gamma.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4Positron.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"

TEST(G4ProductionCutsTable, ThresholdsForTheDefaultCut) {
  auto* table = G4ProductionCutsTable::GetProductionCutsTable();
  auto* nist = G4NistManager::Instance();
  const G4Material* vacuum = nist->FindOrBuildMaterial("G4_Galactic");
  const G4Material* pb = nist->FindOrBuildMaterial("G4_Pb");
  const G4Material* al = nist->FindOrBuildMaterial("G4_Al");
  const double cut = 0.7 * mm;
  // In vacuum nothing is ever produced above the lower limit.
  EXPECT_DOUBLE_EQ(table->ConvertRangeToEnergy(G4Electron::Definition(), vacuum, cut), 990 * eV);
  EXPECT_DOUBLE_EQ(table->ConvertRangeToEnergy(G4Gamma::Definition(), vacuum, cut), 990 * eV);
  // ESTAR: the CSDA range of electrons in aluminium is 0.189 g/cm2 (0.7 mm) near 0.5 MeV; the
  // approximate stopping power used for cuts keeps the threshold within 25% of that.
  const double eAl = table->ConvertRangeToEnergy(G4Electron::Definition(), al, cut);
  EXPECT_NEAR(eAl / MeV, 0.5, 0.125);
  // Denser, higher-Z material: higher thresholds; positrons slightly above or near electrons.
  const double ePb = table->ConvertRangeToEnergy(G4Electron::Definition(), pb, cut);
  EXPECT_GT(ePb, eAl);
  const double pPb = table->ConvertRangeToEnergy(G4Positron::Definition(), pb, cut);
  EXPECT_NEAR(pPb / ePb, 1.0, 0.2);
  const double gAl = table->ConvertRangeToEnergy(G4Gamma::Definition(), al, cut);
  const double gPb = table->ConvertRangeToEnergy(G4Gamma::Definition(), pb, cut);
  EXPECT_GT(gPb, gAl);
  EXPECT_GT(gAl, 990 * eV);
  EXPECT_DOUBLE_EQ(table->ConvertRangeToEnergy(G4Proton::Definition(), pb, cut), 70 * keV);
  // Thresholds grow with the cut.
  EXPECT_GT(table->ConvertRangeToEnergy(G4Electron::Definition(), al, 1 * cm), eAl);
}

TEST(G4ProductionCutsTable, CouplesAreReusedAndFlaggedOnlyWhenNew) {
  auto* table = G4ProductionCutsTable::GetProductionCutsTable();
  // A material of its own: another test in this process may already have tables for G4_Cu.
  const G4Material* cu = new G4Material("CutsTableTestCopper", 29., 63.546 * g / mole,
                                        8.96 * g / cm3);
  const G4MaterialCutsCouple* couple = table->FindOrBuildCouple(cu);
  EXPECT_EQ(table->FindOrBuildCouple(cu), couple);
  EXPECT_TRUE(couple->IsRecalcNeeded());
  table->PhysicsTableUpdated();
  EXPECT_FALSE(couple->IsRecalcNeeded());
  EXPECT_GT(table->GetEnergyCut(couple, idxG4ElectronCut), 990 * eV);
  EXPECT_EQ(table->GetMaterialCutsCouple(couple->GetIndex()), couple);
}
