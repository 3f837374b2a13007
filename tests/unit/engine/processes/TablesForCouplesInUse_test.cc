// Photon, multiple-scattering and hadronic tables follow the couples of the geometry: materials
// only defined in the material table get none, and re-initialising keeps what was built. A vacuum
// in the geometry gets no electromagnetic tables either: particles cross it unchanged.
#include <gtest/gtest.h>

#include <string>

#include "G4Box.hh"
#include "G4ComptonScattering.hh"
#include "G4Electron.hh"
#include "G4Gamma.hh"
#include "G4HadronInelasticProcess.hh"
#include "G4LogicalVolume.hh"
#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4Neutron.hh"
#include "G4NistManager.hh"
#include "G4PVPlacement.hh"
#include "G4ProductionCutsTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4eIonisation.hh"
#include "G4eMultipleScattering.hh"

#include <cfloat>

TEST(TablesForCouplesInUse, UnrelatedMaterialsGetNoTablesAtReinitialisation) {
  G4NistManager* nist = G4NistManager::Instance();
  G4Material* aluminium = nist->FindOrBuildMaterial("G4_Al");
  ASSERT_NE(aluminium, nullptr);
  auto* box = new G4Box("TablesWorld", 1. * m, 1. * m, 1. * m);
  auto* logical = new G4LogicalVolume(box, aluminium, "TablesWorld");
  auto* world = new G4PVPlacement(nullptr, {}, logical, "TablesWorld", nullptr, false, 0);

  G4ComptonScattering compton;
  G4eMultipleScattering msc;
  G4HadronInelasticProcess inelastic("neutronInelastic");
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  auto initialise = [&] {
    cuts->UpdateCoupleTable(world);
    compton.BuildPhysicsTable(*G4Gamma::Definition());
    msc.BuildPhysicsTable(*G4Electron::Definition());
    inelastic.PreparePhysicsTable(*G4Neutron::Definition());
    inelastic.BuildPhysicsTable(*G4Neutron::Definition());
    cuts->PhysicsTableUpdated();
  };
  initialise();
  EXPECT_EQ(compton.GetNumberOfBuiltTables(), 1u);
  EXPECT_EQ(msc.GetNumberOfBuiltTables(), 1u);
  EXPECT_EQ(inelastic.GetNumberOfBuiltTables(), 1u);
  const G4MaterialCutsCouple* couple = cuts->GetMaterialCutsCouple(aluminium);
  ASSERT_NE(couple, nullptr);
  const G4double sigmaBefore = compton.GetCrossSectionPerVolume(1. * MeV, couple);

  std::vector<G4Material*> unrelated;
  for (int i = 0; i < 20; ++i) {
    auto* mat = new G4Material("Unrelated" + std::to_string(i), (1. + i) * g / cm3, 1);
    mat->AddElement(nist->FindOrBuildElement(i + 3), 1);
    unrelated.push_back(mat);
  }
  initialise();
  EXPECT_EQ(compton.GetNumberOfBuiltTables(), 1u);
  EXPECT_EQ(msc.GetNumberOfBuiltTables(), 1u);
  EXPECT_EQ(inelastic.GetNumberOfBuiltTables(), 1u);
  EXPECT_EQ(compton.GetCrossSectionPerVolume(1. * MeV, couple), sigmaBefore);

  // A material outside the geometry is still answered, from a table of its own made on demand.
  const G4MaterialCutsCouple* outside = cuts->FindOrBuildCouple(unrelated[5]);
  EXPECT_GT(compton.GetCrossSectionPerVolume(1. * MeV, outside), 0.);
  EXPECT_NEAR(inelastic.GetCrossSectionPerVolume(20. * MeV, outside) /
                  inelastic.ComputeCrossSectionPerVolume(20. * MeV, unrelated[5]),
              1., 0.01);
  EXPECT_LT(msc.GetTransportMeanFreePath(unrelated[5], 1. * MeV), 1. * km);
  EXPECT_EQ(compton.GetNumberOfBuiltTables(), 2u);
  EXPECT_EQ(inelastic.GetNumberOfBuiltTables(), 2u);
  EXPECT_EQ(msc.GetNumberOfBuiltTables(), 2u);
}

TEST(TablesForCouplesInUse, AVacuumGetsNoElectromagneticTablesButIsStillAnswered) {
  G4NistManager* nist = G4NistManager::Instance();
  G4Material* vacuum = nist->FindOrBuildMaterial("G4_Galactic");
  G4Material* water = nist->FindOrBuildMaterial("G4_WATER");
  auto* box = new G4Box("VacuumWorld", 1. * m, 1. * m, 1. * m);
  auto* logical = new G4LogicalVolume(box, vacuum, "VacuumWorld");
  auto* world = new G4PVPlacement(nullptr, {}, logical, "VacuumWorld", nullptr, false, 0);
  auto* slab = new G4LogicalVolume(new G4Box("VacuumSlab", 1. * cm, 1. * cm, 1. * cm), water,
                                   "VacuumSlab");
  new G4PVPlacement(nullptr, {}, slab, "VacuumSlab", logical, false, 0);

  G4ComptonScattering compton;
  G4eMultipleScattering msc;
  G4eIonisation ionisation;
  G4ProductionCutsTable* cuts = G4ProductionCutsTable::GetProductionCutsTable();
  cuts->UpdateCoupleTable(world);
  compton.BuildPhysicsTable(*G4Gamma::Definition());
  msc.BuildPhysicsTable(*G4Electron::Definition());
  ionisation.BuildPhysicsTable(*G4Electron::Definition());
  cuts->PhysicsTableUpdated();
  EXPECT_EQ(compton.GetNumberOfBuiltTables(), 1u);
  EXPECT_EQ(msc.GetNumberOfBuiltTables(), 1u);

  const G4MaterialCutsCouple* inVacuum = cuts->GetMaterialCutsCouple(vacuum);
  const G4MaterialCutsCouple* inWater = cuts->GetMaterialCutsCouple(water);
  ASSERT_NE(inVacuum, nullptr);
  ASSERT_NE(inWater, nullptr);
  // no loss and no end in the vacuum; the water's tables as ever (ESTAR: 1.85 MeV cm2/g at 1 MeV)
  EXPECT_EQ(ionisation.GetDEDX(1. * MeV, inVacuum), 0.);
  EXPECT_EQ(ionisation.GetRange(1. * MeV, inVacuum), DBL_MAX);
  EXPECT_NEAR(ionisation.GetDEDX(1. * MeV, inWater) / (MeV / cm), 1.85, 0.1);
  // a question about the vacuum still gets the models' answer: tiny, not zero
  const G4double deltaRays = ionisation.GetCrossSectionPerVolume(1. * MeV, inVacuum);
  EXPECT_GT(deltaRays, 0.);
  EXPECT_LT(deltaRays, 1e-20 * ionisation.GetCrossSectionPerVolume(1. * MeV, inWater));
  EXPECT_GT(compton.GetCrossSectionPerVolume(1. * MeV, inVacuum), 0.);
  EXPECT_GT(msc.GetTransportMeanFreePath(vacuum, 1. * MeV), 1.e20 * km);
}
