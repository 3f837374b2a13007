#include "G4NistManager.hh"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "G4Exception.hh"
#include "G4Material.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"
#include "SharedTable.h"

namespace {
struct ElementRow {
  int Z;
  std::string symbol;
  double molarMass, density, I;
  std::string state;
};

std::vector<ElementRow> ReadElements() {
  std::vector<ElementRow> rows;
  for (const auto& c : orvel_test::ReadSharedTable("data/elements.tsv")) {
    rows.push_back({std::stoi(c[0]), c[1], std::stod(c[3]), std::stod(c[4]), std::stod(c[5]), c[6]});
  }
  return rows;
}
}  // namespace

TEST(G4NistManager, AllElementsMatchTheSharedTable) {
  const auto rows = ReadElements();
  ASSERT_EQ(rows.size(), 98u);
  auto* nist = G4NistManager::Instance();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.symbol);
    G4Material* m = nist->FindOrBuildMaterial("G4_" + r.symbol);
    ASSERT_NE(m, nullptr);
    // The compiled-in table carries the shared figures to their printed precision.
    EXPECT_NEAR(m->GetDensity() / (g / cm3), r.density, 1e-6 * r.density);
    EXPECT_NEAR(m->GetA() / (g / mole), r.molarMass, 1e-6 * r.molarMass);
    EXPECT_EQ(m->GetZ(), r.Z);
    EXPECT_NEAR(m->GetIonisation()->GetMeanExcitationEnergy() / eV, r.I, 1e-9 * r.I);
    EXPECT_EQ(m->GetState() == kStateGas, r.state == "gas");
    EXPECT_EQ(nist->FindOrBuildMaterial("G4_" + r.symbol), m);
  }
}

TEST(G4NistManager, GalacticAndUnknownNames) {
  auto* nist = G4NistManager::Instance();
  G4Material* vacuum = nist->FindOrBuildMaterial("G4_Galactic");
  ASSERT_NE(vacuum, nullptr);
  EXPECT_EQ(vacuum, nist->FindOrBuildMaterial("G4_Galactic"));
  EXPECT_DOUBLE_EQ(vacuum->GetDensity(), universe_mean_density);
  EXPECT_EQ(vacuum->GetState(), kStateGas);
  EXPECT_NEAR(vacuum->GetIonisation()->GetMeanExcitationEnergy() / eV, 21.8, 1e-9);
  for (const char* bad : {"G4_Xx", "G4_", "Lead", "G4_lead", "G4_Es"}) {
    EXPECT_EQ(nist->FindOrBuildMaterial(bad), nullptr) << bad;
  }
}

TEST(G4Material, ElementalLeadTakesItsExcitationEnergyFromTheElementTable) {
  auto* lead = new G4Material("Lead", 82., 207.19 * g / mole, 11.35 * g / cm3);
  EXPECT_NEAR(lead->GetIonisation()->GetMeanExcitationEnergy() / eV, 823.0, 1e-9);
  EXPECT_EQ(lead->GetState(), kStateSolid);
  EXPECT_DOUBLE_EQ(lead->GetTemperature(), 273.15 * kelvin);
  // At the nominal density the tabulated Sternheimer fit applies unchanged.
  EXPECT_TRUE(lead->GetIonisation()->IsDensityEffectFromTable());
  const double n = Avogadro * 11.35 * g / cm3 / (207.19 * g / mole);
  EXPECT_NEAR(lead->GetTotNbOfAtomsPerVolume() / n, 1.0, 1e-12);
  EXPECT_NEAR(lead->GetElectronDensity() / (82 * n), 1.0, 1e-12);
  // PDG: X0(Pb) = 6.37 g/cm2 = 0.561 cm; Tsai's formula agrees to about 1%.
  EXPECT_NEAR(lead->GetRadlen() / cm, 0.5612, 0.01);
}

TEST(G4Material, VacuumWithUnderflowingPressureIsUsable) {
  const double pressure = 3.e-18 * pascal * 2.2250738585072014e-308;
  auto* vacuum = new G4Material("Galactic", 1., 1.01 * g / mole, universe_mean_density, kStateGas,
                                2.73 * kelvin, pressure);
  EXPECT_GT(vacuum->GetPressure(), 0.0);
  EXPECT_LT(vacuum->GetPressure(), 1e-300);
  const auto* ion = vacuum->GetIonisation();
  EXPECT_FALSE(ion->IsDensityEffectFromTable());
  for (double x : {-2.0, 0.0, 2.0, 5.0, 20.0}) EXPECT_TRUE(std::isfinite(ion->DensityCorrection(x)));
  EXPECT_TRUE(std::isfinite(vacuum->GetRadlen()));
  // Many materials of one name are fine; lookup by name gives the first.
  auto* second = new G4Material("Galactic", 1., 1.01 * g / mole, universe_mean_density, kStateGas,
                                2.73 * kelvin, pressure);
  EXPECT_NE(second->GetIndex(), vacuum->GetIndex());
  EXPECT_NE(G4Material::GetMaterial("Galactic"), nullptr);
}

TEST(G4IonisParamMat, DensityCorrectionFollowsTheSternheimerFormula) {
  // Aluminium's fit (Sternheimer et al. 1984): Cbar 4.2395, x0 0.1708, x1 3.0127, a 0.08024,
  // m 3.6345, delta0 0.12.
  const auto* ion = G4NistManager::Instance()->FindOrBuildMaterial("G4_Al")->GetIonisation();
  const double k = 2.0 * std::log(10.0);
  EXPECT_NEAR(ion->DensityCorrection(4.0), k * 4.0 - 4.2395, 1e-9);
  EXPECT_NEAR(ion->DensityCorrection(1.0),
              k * 1.0 - 4.2395 + 0.08024 * std::pow(3.0127 - 1.0, 3.6345), 1e-9);
  EXPECT_NEAR(ion->DensityCorrection(-1.0), 0.12 * std::pow(10.0, 2.0 * (-1.0 - 0.1708)), 1e-9);
  // The fit is continuous at x0 to its stated accuracy.
  EXPECT_NEAR(ion->DensityCorrection(0.1708 + 1e-9), ion->DensityCorrection(0.1708 - 1e-9), 0.012);
}

TEST(G4IonisParamMat, DensityScalingShiftsTheFit) {
  // Aluminium at half its density: r = ln 2 shifts Cbar by r and x0, x1 by r / (2 ln 10).
  auto* al = G4NistManager::Instance()->FindOrBuildElement(13);
  auto* light = new G4Material("HalfDensityAl", 2.699 / 2 * g / cm3, 1);
  light->AddElement(al, 1);
  const auto* ion = light->GetIonisation();
  ASSERT_TRUE(ion->IsDensityEffectFromTable());
  const double r = std::log(2.0);
  EXPECT_NEAR(ion->GetCdensity(), 4.2395 + r, 1e-9);
  EXPECT_NEAR(ion->GetX0density(), 0.1708 + r / (2 * std::log(10.0)), 1e-9);
  // Four times denser is beyond |r| <= 1: parameters come from I and the plasma energy.
  auto* dense = new G4Material("DenseAl", 4 * 2.699 * g / cm3, 1);
  dense->AddElement(al, 1);
  EXPECT_FALSE(dense->GetIonisation()->IsDensityEffectFromTable());
}

TEST(G4Element, ShellsAndTsaiFactors) {
  const G4Element* pb = G4NistManager::Instance()->FindOrBuildElement("Pb");
  ASSERT_NE(pb, nullptr);
  int electrons = 0;
  for (int i = 0; i < pb->GetNbOfAtomicShells(); ++i) electrons += pb->GetNbOfShellElectrons(i);
  EXPECT_EQ(electrons, 82);
  // Pb K-shell binding energy 88.0045 keV (Carlson).
  EXPECT_NEAR(pb->GetAtomicShell(0) / keV, 88.0, 0.1);
  EXPECT_THROW(pb->GetAtomicShell(pb->GetNbOfAtomicShells()), G4FatalException);
}

TEST(G4Material, MixtureByAtomCount) {
  auto* nist = G4NistManager::Instance();
  auto* water = new G4Material("TestWater", 1.0 * g / cm3, 2, kStateLiquid);
  water->AddElement(nist->FindOrBuildElement("H"), 2);
  water->AddElement(nist->FindOrBuildElement("O"), 1);
  ASSERT_TRUE(water->IsComplete());
  // Water: 3.343e23 electrons per cm3.
  EXPECT_NEAR(water->GetElectronDensity() * cm3 / 3.343e23, 1.0, 2e-3);
  // Bragg additivity over electrons with the elements' I (H 19.2 eV, O 95 eV): 69.0 eV.
  EXPECT_NEAR(water->GetIonisation()->GetMeanExcitationEnergy() / eV,
              std::exp((2 * std::log(19.2) + 8 * std::log(95.0)) / 10), 1e-9);
  EXPECT_THROW(water->GetZ(), G4FatalException);
}
