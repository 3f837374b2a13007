// Photon mass attenuation of the engine's tables against NIST XCOM, for every element of the
// reference file, with and without coherent scattering.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "G4GammaCrossSections.hh"
#include "G4GammaMaterialTable.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4SystemOfUnits.hh"

namespace {

struct XcomRow {
  std::string symbol;
  int Z;
  double energy;  // [MeV]
  double total;   // [cm2/g]
  double noCoherent;
};

std::vector<XcomRow> ReadXcom() {
  std::ifstream in(std::string(ORVEL_SHARED_DIR) + "/reference/xcom.tsv");
  std::vector<XcomRow> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream s(line);
    XcomRow r;
    double skip;
    s >> r.symbol >> r.Z >> r.energy;
    for (int i = 0; i < 10; ++i) s >> skip;  // five in barn, five in cm2/g
    s >> r.total >> r.noCoherent;
    rows.push_back(r);
  }
  return rows;
}

// A grid point of the tables resolves an absorption edge only to one bin (100 per decade, 2.3%)
// and XCOM lists the edge itself twice; points within 3% of an edge of the element are left out.
bool NearEdge(int Z, double energy) {
  double edges[16];
  const int n = G4GammaCrossSections::EdgeEnergies(Z, edges, 16);
  for (int i = 0; i < n; ++i) {
    if (std::abs(energy / edges[i] - 1.) < 0.03) return true;
  }
  return false;
}

struct MaterialTables {
  G4GammaMaterialTable phot, compt, conv, rayl;
  explicit MaterialTables(const G4Material* m) {
    const double emin = 1. * keV, emax = 100. * TeV;
    phot.Build(m, &G4GammaCrossSections::PhotoElectricPerAtom, emin, emax, 100);
    compt.Build(m, &G4GammaCrossSections::ComptonPerAtom, emin, emax, 100);
    conv.Build(m, &G4GammaCrossSections::PairPerAtom, emin, emax, 100);
    rayl.Build(m, &G4GammaCrossSections::RayleighPerAtom, emin, emax, 100);
  }
};

}  // namespace

TEST(EmGammaAttenuation, MatchesXcomAwayFromEdges) {
  const auto rows = ReadXcom();
  ASSERT_FALSE(rows.empty());
  std::string current;
  const G4Material* mat = nullptr;
  std::unique_ptr<MaterialTables> tables;
  int compared = 0;
  for (const auto& r : rows) {
    if (r.symbol != current) {
      current = r.symbol;
      mat = G4NistManager::Instance()->FindOrBuildMaterial("G4_" + r.symbol);
      ASSERT_NE(mat, nullptr) << r.symbol;
      tables = std::make_unique<MaterialTables>(mat);
    }
    if (r.energy < 0.01 || NearEdge(r.Z, r.energy * MeV)) continue;
    const double e = r.energy * MeV;
    const double toCm2g = 1. / (mat->GetDensity() / (g / cm3)) / (1. / cm);
    const double noCoh =
        (tables->phot.GetValue(e) + tables->compt.GetValue(e) + tables->conv.GetValue(e)) *
        toCm2g;
    const double total = noCoh + tables->rayl.GetValue(e) * toCm2g;
    // 3%: the accuracy asked of the photon physics against XCOM (Berger and Hubbell), whose
    // own uncertainty is 1-2% in this range.
    EXPECT_NEAR(total / r.total, 1., 0.03) << r.symbol << " at " << r.energy << " MeV, total";
    EXPECT_NEAR(noCoh / r.noCoherent, 1., 0.03)
        << r.symbol << " at " << r.energy << " MeV, without coherent";
    ++compared;
  }
  EXPECT_GT(compared, 0);
}

// Above the XCOM file's 100 MeV the pair cross section tends to Tsai's complete-screening limit
// 7 / (9 X0) (1 - 1/54 (Z^2 + Z) / [Z^2 (Lrad - f) + Z L'rad]); the material's radiation length
// is computed independently by the materials category.
TEST(EmGammaAttenuation, PairReachesCompleteScreeningLimit) {
  for (const char* name : {"G4_C", "G4_Al", "G4_Cu", "G4_Pb"}) {
    const G4Material* mat = G4NistManager::Instance()->FindOrBuildMaterial(name);
    ASSERT_NE(mat, nullptr);
    const int Z = static_cast<int>(mat->GetZ() + 0.5);
    const double e = 100. * GeV;
    const double macro = G4GammaCrossSections::PairPerAtom(Z, e) * mat->GetTotNbOfAtomsPerVolume();
    // 3%: Tsai quotes his complete-screening formula to about 2% for Z > 4 at these energies.
    EXPECT_NEAR(macro * mat->GetRadlen() / (7. / 9.), 1., 0.03) << name;
  }
}
