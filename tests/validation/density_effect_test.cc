// The density effect of elements without a Sternheimer-Berger-Seltzer fit (At, Fr) comes from the
// oscillator model; ESTAR prints the delta it used, made by the same method.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "G4IonisParamMat.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4PhysicalConstants.hh"
#include "em_charged_support.hh"

TEST(DensityEffectValidation, OscillatorModelMatchesEstarDelta) {
  const auto rows = em_charged::ReadTable("reference/estar.tsv");
  ASSERT_FALSE(rows.empty());
  int checked = 0;
  for (const auto& r : rows) {
    const std::string name = em_charged::MaterialName(r[0]);
    if (name.empty()) continue;
    const G4Material* mat = G4NistManager::Instance()->FindOrBuildMaterial(name);
    ASSERT_NE(mat, nullptr) << name;
    const G4IonisParamMat* ion = mat->GetIonisation();
    if (!ion->IsDensityEffectFromOscillators()) continue;
    const double tau = std::stod(r[3]) / (CLHEP::electron_mass_c2 / CLHEP::MeV);
    const double x = 0.5 * std::log10(tau * (tau + 2.));
    const double ref = std::stod(r[9]);
    // ESTAR prints four digits; the shell energies may differ a little from those it used.
    EXPECT_NEAR(ion->DensityCorrection(x), ref, 0.005 + 0.002 * ref) << name << " " << r[3] << " MeV";
    ++checked;
  }
  // At and Fr, each on the full ESTAR grid
  EXPECT_GT(checked, 100);
}
