// Stopping powers and ranges of the charged-particle models against NIST PSTAR and ESTAR.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "G4EmCalculator.hh"
#include "G4Electron.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4Proton.hh"
#include "G4SystemOfUnits.hh"
#include "em_charged_support.hh"

namespace {

const G4double kMassStopping = CLHEP::MeV * CLHEP::cm2 / CLHEP::g;

TEST(EmChargedValidation, ProtonElectronicStoppingAgreesWithPstar)
{
  const auto rows = em_charged::ReadTable("reference/pstar.tsv");
  ASSERT_FALSE(rows.empty());
  G4EmCalculator calc;
  std::ostringstream failures;
  for (const auto& r : rows) {
    const std::string name = em_charged::MaterialName(r[0]);
    if (name.empty()) continue;
    const G4Material* mat = G4NistManager::Instance()->FindOrBuildMaterial(name);
    ASSERT_NE(mat, nullptr) << name;
    const G4double e = std::stod(r[3]) * CLHEP::MeV;
    const G4double ref = std::stod(r[4]);
    const G4double got =
        calc.ComputeElectronicDEDX(e, G4Proton::Definition(), mat) / mat->GetDensity() /
        kMassStopping;
    // Tolerance from the required accuracy of the proton model: 2% from 1 keV, 1% above 2 MeV
    // (PSTAR, ICRU Report 49).
    const G4double tol = e > 2. * CLHEP::MeV ? 0.01 : 0.02;
    if (std::abs(got / ref - 1.) > tol) {
      failures << name << " " << r[3] << " MeV: " << got << " vs " << ref << "\n";
    }
  }
  EXPECT_TRUE(failures.str().empty()) << failures.str();
}

TEST(EmChargedValidation, ElectronStoppingAndRangeAgreeWithEstar)
{
  const auto rows = em_charged::ReadTable("reference/estar.tsv");
  ASSERT_FALSE(rows.empty());
  G4EmCalculator calc;
  const G4ParticleDefinition* e = G4Electron::Definition();
  std::ostringstream failures;
  for (const auto& r : rows) {
    const std::string name = em_charged::MaterialName(r[0]);
    if (name.empty()) continue;
    const G4double t = std::stod(r[3]) * CLHEP::MeV;
    if (t < 10. * CLHEP::keV || t > 1. * CLHEP::GeV) continue;
    const G4Material* mat = G4NistManager::Instance()->FindOrBuildMaterial(name);
    ASSERT_NE(mat, nullptr) << name;
    const G4double rho = mat->GetDensity();
    const G4double coll = calc.ComputeElectronicDEDX(t, e, mat) / rho / kMassStopping;
    const G4double total = calc.ComputeTotalDEDX(t, e, mat) / rho / kMassStopping;
    const G4double refColl = std::stod(r[4]);
    const G4double refTotal = std::stod(r[6]);
    // Tolerances of the electron model against ESTAR (ICRU Report 37): collision 1%, total 2%.
    if (std::abs(coll / refColl - 1.) > 0.01) {
      failures << name << " " << r[3] << " MeV collision: " << coll << " vs " << refColl << "\n";
    }
    if (std::abs(total / refTotal - 1.) > 0.02) {
      failures << name << " " << r[3] << " MeV total: " << total << " vs " << refTotal << "\n";
    }
  }
  EXPECT_TRUE(failures.str().empty()) << failures.str();
}

TEST(EmChargedValidation, ElectronCsdaRangeAgreesWithEstar)
{
  const auto rows = em_charged::ReadTable("reference/estar.tsv");
  G4EmCalculator calc;
  std::ostringstream failures;
  for (const auto& r : rows) {
    const std::string name = em_charged::MaterialName(r[0]);
    const G4double t = std::stod(r[3]) * CLHEP::MeV;
    // A few decades per element keep the integration cost small.
    const G4double decade = std::log10(t / CLHEP::MeV);
    if (name.empty() || t < 10. * CLHEP::keV || t > 1. * CLHEP::GeV ||
        std::abs(decade - std::round(decade)) > 1.e-9) {
      continue;
    }
    const G4Material* mat = G4NistManager::Instance()->FindOrBuildMaterial(name);
    const G4double range =
        calc.GetCSDARange(t, G4Electron::Definition(), mat) * mat->GetDensity() /
        (CLHEP::g / CLHEP::cm2);
    const G4double ref = std::stod(r[7]);
    // CSDA range within 2% of ESTAR.
    if (std::abs(range / ref - 1.) > 0.02) {
      failures << name << " " << r[3] << " MeV: " << range << " vs " << ref << " g/cm2\n";
    }
  }
  EXPECT_TRUE(failures.str().empty()) << failures.str();
}

}  // namespace
