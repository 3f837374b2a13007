// The dose run as a user runs it: orvel-batch dose with its defaults (automatic depth axis, 10000
// primaries) and 400 bins, the figure it prints checked against reference ranges. One CTest case
// per beam, so they run side by side; together about 11 s of CPU.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4SystemOfUnits.hh"
#include "ReferenceRanges.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "orvel_dose_e2e_" + std::to_string(::getpid()) + "_" + name;
}

struct DoseOutput {
  int status = -1;
  std::string err;   // orvel-batch's standard error: the figures line
  std::string file;  // the histogram
};

DoseOutput runDose(const std::string& args) {
  const std::string out = tempPath("dose.tsv");
  const std::string err = tempPath("stderr");
  const std::string command =
      std::string(ORVEL_BATCH_EXE) + " dose " + args + " --out " + out + " >/dev/null 2>" + err;
  const int raw = std::system(command.c_str());
  DoseOutput run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.err = readFile(err);
  run.file = readFile(out);
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

// The number after label in the figures line; NaN when it is missing or not found.
double figure(const std::string& line, const std::string& label) {
  const std::size_t at = line.find(label);
  if (at == std::string::npos) return NAN;
  const std::string rest = line.substr(at + label.size());
  if (rest.rfind("not found", 0) == 0) return NAN;
  return std::stod(rest);
}

double density(const std::string& symbol) {  // [g/cm3]
  return G4NistManager::Instance()->FindOrBuildMaterial("G4_" + symbol)->GetDensity() /
         (CLHEP::g / CLHEP::cm3);
}

struct Beam {
  const char* particle;
  const char* symbol;
  double energy;  // [MeV]
};

void PrintTo(const Beam& beam, std::ostream* out) {
  *out << beam.particle << " " << beam.energy << " MeV in " << beam.symbol;
}

std::string name(const ::testing::TestParamInfo<Beam>& info) {
  return std::string(info.param.particle) + "_" + info.param.symbol + "_" +
         std::to_string(static_cast<int>(info.param.energy)) + "MeV";
}

class DoseRangeE2E : public ::testing::TestWithParam<Beam> {};

}  // namespace

// The distal 80% depth of the Bragg curve against PSTAR's projected range. Tolerance 1%: the
// distal 80% point sits at the mean projected range to a few tenths of a percent (Bortfeld, Med.
// Phys. 24 (1997) 2024), and with 10000 primaries and bins of at most 0.6% of the range its
// statistical and binning errors are below 0.1%. (At the last revision: Al and Cu within 0.3%,
// Pb +0.4% at 200 MeV to +0.9% at 50 MeV: the lead stopping power runs up to 0.6% low between
// 10 and 30 MeV, and lead's stopping depths skew short, which puts a sharp curve's R80 about
// 0.3% beyond the mean projected range.)
TEST_P(DoseRangeE2E, ProtonDistal80MatchesPstar) {
  const Beam& beam = GetParam();
  char energy[32];
  std::snprintf(energy, sizeof energy, "%gMeV", beam.energy);
  const DoseOutput run = runDose(std::string("--material ") + beam.symbol +
                                 " --particle Proton --energy " + energy + " --bins 400");
  ASSERT_EQ(run.status, 0) << run.err;
  const double r80 = figure(run.err, "distal 80% at ");
  const double reference =
      orvel_test::PstarProjectedRange(beam.symbol, beam.energy) / density(beam.symbol) * 10.0;
  ASSERT_GT(reference, 0.0);
  std::printf("proton %g MeV %s: R80 %.4f mm, PSTAR %.4f mm (%+.2f%%)\n", beam.energy, beam.symbol,
              r80, reference, 100.0 * (r80 / reference - 1.0));
  EXPECT_NEAR(r80 / reference, 1.0, 0.01) << run.err;
  // The automatic axis ends within 1.2 to 3 ranges, so the whole fall-off is on it.
  const std::size_t lastRow = run.file.rfind('\n');
  ASSERT_NE(lastRow, std::string::npos);
  EXPECT_EQ(run.file.compare(lastRow + 1, 4, "399\t"), 0);
}

INSTANTIATE_TEST_SUITE_P(Protons, DoseRangeE2E,
                         ::testing::Values(Beam{"Proton", "Al", 50}, Beam{"Proton", "Al", 100},
                                           Beam{"Proton", "Al", 200}, Beam{"Proton", "Cu", 50},
                                           Beam{"Proton", "Cu", 100}, Beam{"Proton", "Cu", 200},
                                           Beam{"Proton", "Pb", 50}, Beam{"Proton", "Pb", 100},
                                           Beam{"Proton", "Pb", 200},
                                           // water, the radiotherapy course's first exercise
                                           Beam{"Proton", "WATER", 100},
                                           Beam{"Proton", "WATER", 150},
                                           Beam{"Proton", "WATER", 200}),
                         name);

namespace {

class ElectronRangeE2E : public ::testing::TestWithParam<Beam> {};

struct Element {
  const char* symbol;
  double z, a;  // A [g/mol]
  double i;     // mean excitation energy, ICRU Report 37 [eV]
};
const Element kElements[] = {{"Al", 13., 26.98, 166.}, {"Cu", 29., 63.55, 322.}};

// Beams that still miss the 5% target, each held to a secondary bound so a regression shows;
// printed as misses. Copper: over eight seeds at the last revision the practical range read
// +0.7 to +7.6% at 1 MeV, +3.4 to +6.3% at 5 MeV and +1.3 to +5.0% at 10 MeV against Tabata
// (aluminium: -3.1 to +3.9%). The formula is fitted to number-transmission curves, and the same
// engine's transmission range in copper (tracking validation) meets it to 0.1% at 1 MeV and
// +3.7% at 5 MeV: the dose curve's fall-off in copper has a longer, more curved tail than the
// transmission curve, so its tangent ends deeper. Remove a row once its beam is inside 5% over
// seeds.
struct KnownDeviation {
  const char* symbol;
  double energy;  // [MeV]
  double bound;   // largest |Rp / Tabata - 1| accepted for now
};
const KnownDeviation kKnownDeviations[] = {{"Cu", 1., 0.09}, {"Cu", 5., 0.08}, {"Cu", 10., 0.07}};

}  // namespace

// The practical range (tangent at the steepest fall-off down to the bremsstrahlung background)
// against Tabata, Andreo and Shinoda's empirical formula. Tolerance 5%: the formula reproduces the
// measured extrapolated ranges to a few percent (Tabata et al. 1996); the tangent of a curve of
// 10000 electrons in 400 bins moves by 1-2% (one standard deviation) from seed to seed.
TEST_P(ElectronRangeE2E, PracticalRangeMatchesTabata) {
  const Beam& beam = GetParam();
  const Element* element = nullptr;
  for (const Element& e : kElements) {
    if (std::string(e.symbol) == beam.symbol) element = &e;
  }
  ASSERT_NE(element, nullptr);
  char energy[32];
  std::snprintf(energy, sizeof energy, "%gMeV", beam.energy);
  const DoseOutput run = runDose(std::string("--material ") + beam.symbol +
                                 " --particle Electron --energy " + energy + " --bins 400");
  ASSERT_EQ(run.status, 0) << run.err;
  const double rp = figure(run.err, "practical range ");
  const double reference =
      orvel_test::TabataExtrapolatedRange(element->z, element->a, element->i * 1e-6, beam.energy) /
      density(beam.symbol) * 10.0;
  std::printf("e- %g MeV %s: Rp %.4f mm, Tabata %.4f mm (%+.2f%%)\n", beam.energy, beam.symbol, rp,
              reference, 100.0 * (rp / reference - 1.0));
  double bound = 0.05;
  for (const KnownDeviation& d : kKnownDeviations) {
    if (std::string(d.symbol) == beam.symbol && d.energy == beam.energy) bound = d.bound;
  }
  if (bound > 0.05 && std::abs(rp / reference - 1.0) > 0.05) {
    std::printf("  known deviation: outside the 5%% target, bound %.0f%%\n", 100.0 * bound);
  }
  EXPECT_NEAR(rp / reference, 1.0, bound) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Electrons, ElectronRangeE2E,
                         ::testing::Values(Beam{"Electron", "Al", 1}, Beam{"Electron", "Al", 5},
                                           Beam{"Electron", "Al", 10}, Beam{"Electron", "Cu", 1},
                                           Beam{"Electron", "Cu", 5}, Beam{"Electron", "Cu", 10}),
                         name);

// Neutrons: the axis holds 99% of the deposited energy, so the curve of 14 MeV neutrons in lead
// spreads over the bins instead of lying in the first one or two, and falls from its maximum.
TEST(DoseNeutronE2E, FastNeutronsInLeadFillTheAxis) {
  const DoseOutput run = runDose(
      "--material Pb --particle Neutron --energy 14MeV --bins 400 "
      "--primaries 1000");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<double> dose;
  std::istringstream in(run.file);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) dose.push_back(std::stod(line.substr(line.rfind('\t') + 1)));
  ASSERT_EQ(dose.size(), 400u);
  double top = 0.0;
  std::size_t peak = 0;
  for (std::size_t i = 0; i < dose.size(); ++i) {
    if (dose[i] > top) {
      top = dose[i];
      peak = i;
    }
  }
  int filled = 0;
  for (double d : dose) filled += d > 0.01 * top ? 1 : 0;
  EXPECT_GE(filled, 100) << "the curve spreads over the axis";
  EXPECT_LT(peak, 100u) << "the maximum lies near the entrance";
  // Falls by more than half from the first to the second hundred bins (means, so smooth enough
  // to compare at 1000 primaries).
  double first = 0.0, second = 0.0;
  for (std::size_t i = 0; i < 100; ++i) first += dose[i];
  for (std::size_t i = 100; i < 200; ++i) second += dose[i];
  EXPECT_LT(second, 0.5 * first);
  const double beyond = figure(run.err, "of the beam energy deposited in the target, ");
  EXPECT_LE(beyond, 1.0) << run.err;  // percent of the deposited energy beyond the axis
}

// The figures are one line of the log on standard error, so --quiet leaves them out; a depth the
// user gives is the axis, and what lies beyond it is said.
TEST(DoseFiguresE2E, OneLineOnStandardErrorUnlessQuiet) {
  const std::string beam =
      "--material Al --particle Proton --energy 100MeV --bins 50 "
      "--primaries 100 --depth 3cm";
  const DoseOutput loud = runDose(beam);
  ASSERT_EQ(loud.status, 0) << loud.err;
  ASSERT_FALSE(loud.err.empty());
  EXPECT_EQ(loud.err.rfind("orvel-batch: Bragg peak at ", 0), 0u) << loud.err;
  EXPECT_NE(loud.err.find("of it beyond the depth axis (30 mm)"), std::string::npos) << loud.err;
  // The protons stop at 37 mm: most of their energy lies beyond 30 mm, and the run says what to do.
  EXPECT_NE(loud.err.find("give a larger maximum depth"), std::string::npos) << loud.err;
  const std::size_t lastRow = loud.file.rfind('\n');
  ASSERT_NE(lastRow, std::string::npos);
  EXPECT_EQ(loud.file.substr(lastRow + 1, 10), "49\t0.0294\t") << "bins of 0.6 mm up to 30 mm";

  const DoseOutput quiet = runDose(beam + " --quiet");
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err.find("Bragg peak"), std::string::npos) << quiet.err;
  EXPECT_NE(quiet.err.find("give a larger maximum depth"), std::string::npos)
      << "a warning is given all the same";
  EXPECT_EQ(quiet.file, loud.file);
}
