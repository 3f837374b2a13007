// The kernel: its log, what it builds once and on every initialisation, the runs' file layouts
// on small runs, the refusals and reports that keep a request from losing results, progress and
// cancel, and files that depend on the seed alone (not on the thread count or earlier runs).
#include "G4Kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <thread>

#include <gtest/gtest.h>

#include <QString>

#include "CoutCapture.h"
#include "CrossSectionTable.h"
#include "DetectorConstruction.h"
#include "EventAction.h"
#include "G4Exception.hh"
#include "G4Material.hh"
#include "G4NistManager.hh"
#include "G4ParticleDefinition.hh"
#include "G4ProcessManager.hh"
#include "G4RunManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4VUserPhysicsList.hh"
#include "PrimaryGeneratorAction.h"
#include "RunError.h"
#include "RunProgress.h"
#include "RunResult.h"
#include "ScoringData.h"
#include "SimulationController.h"

namespace {

// The run manager is process-wide, so one controller and kernel serve every test here, as the
// window's do.
SimulationController& controller() {
  static SimulationController* instance = new SimulationController();
  return *instance;
}

std::string tempPath(const std::string& name) {
  return ::testing::TempDir() + "orvel_kernel_" + std::to_string(::getpid()) + "_" + name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) result.push_back(line);
  return result;
}

G4Material* material(const char* name) {
  return G4NistManager::Instance()->FindOrBuildMaterial(name);
}

void prepare(const char* materialName, const char* particle, const std::string& file) {
  SimulationController& c = controller();
  c.setTargetMaterial(material(materialName));
  c.setParticleName(particle);
  c.setOutputFile(QString::fromStdString(file));
  // The dose run's own settings back to the dialog's defaults.
  c.setMaxDepth(0.0);
  c.setNumberOfPrimaries(10000);
}

// Expects the pieces in this order in text.
void expectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
  std::size_t at = 0;
  for (const std::string& piece : pieces) {
    const std::size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: [" << piece << "]\nin:\n"
                                        << text;
    at = found + piece.size();
  }
}

}  // namespace

TEST(G4Kernel, InitializeLogsInOrderForDedxAndProton) {
  prepare("G4_Al", "Proton", tempPath("unused.txt"));
  orvel_test::CoutCapture log;
  controller().initialize("dedx");
  expectInOrder(log.text(),
                {"\nG4Kernel::initialize: beginning initialization...",
                 "\n\tobtaining run manager\n",
                 "\n\t...geometry...\n",
                 "\nG4Kernel::InitializeGeometry: requestng material G4_Al",
                 "\nDetectorConstruction::Construct:Building detector with material G4_Al\n",
                 "\n\t...physics...\n",
                 "\n\t...primary particle...\n",
                 "\nG4Kernel::Selected PROTON!!!",
                 "\nG4Kernel::initializePrimaryParticle:\n\tinit string Proton, definition:proton\n",
                 "\nG4Kernel::initializePrimaryParticle:Registering single stepping action...\n",
                 "\n\tAsking for cache...\n", "\n\tAsking for material...\n", "\n\tG4_Al",
                 "\n\t...runManager init...\n"});
  EXPECT_EQ(log.text().find("Geant4"), std::string::npos);
}

TEST(G4Kernel, OnceOnlyAndEveryTimeItems) {
  prepare("G4_Cu", "Electron", tempPath("unused.txt"));
  SimulationController& c = controller();
  c.initialize("dedx");
  G4Kernel* kernel = c.getKernel();
  const auto* physics = kernel->getPhysicsList();
  const PrimaryGeneratorAction* generator = kernel->getPrimaryGenerator();
  const DetectorConstruction* dedxDetector = kernel->getDetector();
  const ScoringData* dedxScoring = kernel->getScoringData();
  EXPECT_EQ(kernel->getPrimaryGenerator()->getParticleName(), "e-");

  c.setTargetWidth(100.0 * mm);
  c.setTargetHeight(50.0 * mm);
  c.setTargetThickness(20.0 * mm);
  orvel_test::CoutCapture log;
  c.initialize("thinTarget");
  EXPECT_EQ(kernel->getPhysicsList(), physics);
  EXPECT_EQ(log.text().find("FTFP_BERT"), std::string::npos) << "the banner comes once";
  EXPECT_EQ(kernel->getPrimaryGenerator(), generator);
  EXPECT_NE(kernel->getDetector(), dedxDetector);
  EXPECT_NE(kernel->getScoringData(), dedxScoring);
  EXPECT_EQ(kernel->getDetector()->getGeometryMode(), "thinTarget");
  EXPECT_EQ(kernel->getRunMode(), "thinTarget");
  EXPECT_EQ(log.text().find("Registering single stepping action"), std::string::npos);
  EventAction* thinEventAction = kernel->getEventAction();
  ASSERT_NE(thinEventAction, nullptr);

  c.initialize("dose");
  EXPECT_EQ(kernel->getDetector()->getGeometryMode(), "normal");
  EXPECT_EQ(kernel->getEventAction(), thinEventAction) << "switched off, not replaced";
  c.initialize("thinTarget");
  EXPECT_NE(kernel->getEventAction(), thinEventAction);
}

TEST(G4Kernel, ParticleNamesAreComparedWhole) {
  SimulationController& c = controller();
  prepare("G4_Fe", "Neutron", tempPath("unused.txt"));
  c.initialize("mfp");
  EXPECT_EQ(c.getKernel()->getParticleDefinition()->GetParticleName(), "neutron");
  c.setParticleName("proton");  // lower case matches no row and changes nothing
  orvel_test::CoutCapture log;
  c.initialize("mfp");
  EXPECT_EQ(c.getKernel()->getParticleDefinition()->GetParticleName(), "neutron");
  EXPECT_EQ(c.getKernel()->getPrimaryGenerator()->getParticleName(), "neutron");
  EXPECT_EQ(log.text().find("Selected"), std::string::npos);
}

TEST(G4Kernel, DedxFileLayout) {
  const std::string file = tempPath("dedx.txt");
  prepare("G4_Al", "Proton", file);
  SimulationController& c = controller();
  c.setMinEnergy(10.0 * MeV);
  c.setMaxEnergy(1.0 * MeV);
  c.setNumberOfSteps(3);
  c.initialize("dedx");
  c.runDedx();
  const std::string content = readFile(file);
  // Descending grid; the numbers in MeV in the default format.
  EXPECT_EQ(content.rfind("Energy [MeV]\tdE/dX [MeV cm2/g]\n10\t", 0), 0u) << content;
  const std::vector<std::string> rows = lines(content);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].rfind("5.5\t", 0), 0u);
  EXPECT_EQ(rows[3].rfind("1\t", 0), 0u);
  std::remove(file.c_str());
}

TEST(G4Kernel, ZeroOrNegativeCountsAreRefusedAndTheFileIsNotTouched) {
  const std::string file = tempPath("refused.txt");
  {
    std::ofstream keep(file);
    keep << "kept";
  }
  SimulationController& c = controller();
  prepare("G4_Al", "Proton", file);
  c.setMinEnergy(1.0);
  c.setMaxEnergy(2.0);
  for (int steps : {0, -3}) {
    c.setNumberOfSteps(steps);
    c.setParticlesPerStep(10);
    c.initialize("mfp");
    EXPECT_THROW(c.runMfp(), RunError);
    c.initialize("dedx");
    EXPECT_THROW(c.runDedx(), RunError);
    c.initialize("dose");
    EXPECT_THROW(c.runDose(), RunError);
    c.setNumberOfSteps(5);
    c.setNumberOfPrimaries(steps);
    c.initialize("dose");
    EXPECT_THROW(c.runDose(), RunError);
    c.setNumberOfPrimaries(10000);
  }
  c.setMaxDepth(INFINITY);
  c.initialize("dose");
  EXPECT_THROW(c.runDose(), RunError);
  c.setMaxDepth(0.0);
  EXPECT_EQ(readFile(file), "kept");
  std::remove(file.c_str());
}

TEST(G4Kernel, AnUnwritableFileStopsTheRunBeforeAnyEvent) {
  SimulationController& c = controller();
  prepare("G4_Al", "Proton", "/nonexistent-orvel-dir/dedx.txt");
  c.setMinEnergy(1.0);
  c.setMaxEnergy(2.0);
  c.setNumberOfSteps(2);
  c.initialize("dedx");
  orvel_test::CoutCapture log;
  try {
    c.runDedx();
    FAIL() << "the run went on without its file";
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::CannotOpen);
    EXPECT_EQ(std::string(e.what()),
              "cannot write /nonexistent-orvel-dir/dedx.txt: No such file or directory");
  }
  EXPECT_EQ(log.text().find("run_dedx: energy"), std::string::npos);
}

TEST(G4Kernel, DoseWritesAllBinsAndOneBinGivesOneRow) {
  SimulationController& c = controller();
  for (int bins : {1, 4}) {
    const std::string file = tempPath("dose.txt");
    prepare("G4_Al", "Proton", file);
    c.setMaxEnergy(5.0 * MeV);
    c.setNumberOfSteps(bins);
    c.initialize("dose");
    c.runDose();
    const std::string content = readFile(file);
    const std::vector<std::string> rows = lines(content);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(bins) + 1) << content;
    EXPECT_EQ(rows[0], "bin\tdepth(m)\tdose(arbitrary units)");
    EXPECT_EQ(rows[1].rfind("0\t0\t", 0), 0u);
    EXPECT_NE(content.back(), '\n');
    // 10000 protons of 5 MeV stop in the aluminium: nearly all of 50 GeV is deposited.
    double sum = 0.0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
      sum += std::stod(rows[i].substr(rows[i].rfind('\t') + 1));
    }
    EXPECT_NEAR(sum, 5.0e4, 0.02 * 5.0e4) << "2%: energy leaving as secondaries";
    std::remove(file.c_str());
  }
}

// The window may set a run's energy after initialising: a run above the energy the tables were
// built for builds them again for it, and its file is the one of a kernel told the energy first.
TEST(G4Kernel, ARunAboveTheEnergyItWasInitialisedForBuildsItsTablesForIt) {
  SimulationController& c = controller();
  auto doseFile = [&](double initialisedFor) {
    const std::string file = tempPath("dose_energy.txt");
    prepare("G4_Al", "Electron", file);
    c.setNumberOfSteps(20);
    c.setNumberOfPrimaries(200);
    c.setMaxEnergy(initialisedFor);
    c.initialize("dose");
    c.setMaxEnergy(10.0 * MeV);
    c.runDose();
    const std::string content = readFile(file);
    std::remove(file.c_str());
    return content;
  };
  const std::string later = doseFile(1.0 * MeV);
  const G4VUserPhysicsList* list = G4RunManager::GetRunManager()->GetUserPhysicsList();
  EXPECT_GE(list->GetTableTopEnergy(c.getKernel()->getParticleDefinition()), 10.0 * MeV);
  EXPECT_EQ(lines(later).size(), 21u);
  EXPECT_EQ(doseFile(10.0 * MeV), later);
}

TEST(G4Kernel, ThinSlabSourceInsideTheWorldAndRecordsStreamed) {
  SimulationController& c = controller();
  const std::string file = tempPath("thin.txt");
  prepare("G4_Au", "Proton", file);
  c.setMaxEnergy(100.0 * MeV);
  c.setNumberOfSteps(1);
  c.setTargetWidth(10.0 * mm);
  c.setTargetHeight(10.0 * mm);
  c.setTargetThickness(0.5 * mm);  // a 1 mm slab: 20 half-thicknesses would leave the source out
  c.initialize("thinTarget");
  c.getKernel()->getEventAction()->setVisualize(false);
  c.runThinTarget();
  EXPECT_EQ(c.getKernel()->getScoringData()->getNumberOfRecords(), 0u) << "streamed, not kept";
  const std::vector<std::string> rows = lines(readFile(file));
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(rows[0], "");
  // The first step of the first primary crosses the vacuum up to the slab's face.
  EXPECT_EQ(rows[2], "1\t0\tproton\t(-0.0005,0,0)m\tTransportation\t0 keV\t0");
  std::remove(file.c_str());
}

TEST(G4Kernel, NoPrimariesGiveTheHeaderAlone) {
  SimulationController& c = controller();
  const std::string file = tempPath("thin0.txt");
  prepare("G4_Au", "Electron", file);
  c.setMaxEnergy(1.0 * MeV);
  c.setNumberOfSteps(0);
  c.initialize("thinTarget");
  c.getKernel()->getEventAction()->setVisualize(false);
  c.runThinTarget();
  EXPECT_EQ(readFile(file),
            "\nTrack ID \tparent ID \tparticle name\tinteraction point\tprocess name\tDelta E\t"
            "Number of secondaries");
  std::remove(file.c_str());
}

TEST(G4Kernel, NeutronFreePathMatchesTheEnginesCrossSections) {
  SimulationController& c = controller();
  const std::string file = tempPath("mfp.txt");
  prepare("G4_Fe", "Neutron", file);
  c.setMinEnergy(14.0 * MeV);
  c.setMaxEnergy(14.0 * MeV);
  c.setNumberOfSteps(1);
  c.setParticlesPerStep(4000);
  c.initialize("mfp");
  c.runMfp();
  const ScoringData* data = c.getKernel()->getScoringData();
  ASSERT_GT(data->getInteractionCount(), 3900);
  const double lambda = data->getMeanFreePath();
  const std::vector<std::string> rows = lines(readFile(file));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NEAR(std::stod(rows[1].substr(rows[1].find('\t') + 1)), lambda, 1e-5 * lambda);
  // Evaluated total cross section of iron at 14 MeV is about 2.5 b, so 1/(n sigma) ~ 47 mm; the
  // engine's own total must agree within 15%, and the estimate with it within its 1.6% error.
  EXPECT_NEAR(lambda, 47.0, 0.2 * 47.0);
  // The line the window draws beside the estimate: 1 / (summed cross sections), in the file's mm.
  const RunResult& result = c.getLastResult();
  ASSERT_EQ(result.expected.size(), 1u);
  EXPECT_DOUBLE_EQ(result.expected[0],
                   orvel::summedMeanFreePath(c.getKernel()->getParticleDefinition(),
                                             material("G4_Fe"), 14.0 * MeV) / mm);
  EXPECT_NEAR(result.expected[0], lambda, 0.05 * lambda);
  std::remove(file.c_str());
}

// A second kernel in the process (another window, a test) shares the particle definitions, so it
// must reuse the registered physics: otherwise every process is attached twice and each cross
// section doubles.
TEST(G4Kernel, ASecondKernelReusesThePhysicsAndKeepsTheCrossSections) {
  prepare("G4_Fe", "Neutron", tempPath("unused2.txt"));
  SimulationController& first = controller();
  first.setMaxEnergy(14.0 * MeV);
  first.initialize("mfp");
  const G4ParticleDefinition* neutron = first.getKernel()->getParticleDefinition();
  const double before = orvel::summedMeanFreePath(neutron, material("G4_Fe"), 14.0 * MeV);
  const int processes = neutron->GetProcessManager()->GetProcessListLength();

  SimulationController second;
  second.setTargetMaterial(material("G4_Fe"));
  second.setParticleName("Neutron");
  second.setOutputFile(QString::fromStdString(tempPath("unused3.txt")));
  second.initialize("mfp");
  EXPECT_EQ(second.getKernel()->getPhysicsList(), first.getKernel()->getPhysicsList());
  EXPECT_EQ(neutron->GetProcessManager()->GetProcessListLength(), processes);
  EXPECT_DOUBLE_EQ(orvel::summedMeanFreePath(neutron, material("G4_Fe"), 14.0 * MeV), before);
}

// The thin-target summary: every primary is counted once, as transmitted through the back face
// or stopped in the slab; the energy of the beam is what the slab holds plus what the
// transmitted primaries carry on (secondaries take a little away); the window's step rows are the
// file's. 10 MeV protons have a CSDA range of 0.17 g/cm2 = 0.63 mm in aluminium (PSTAR).
TEST(G4Kernel, ThinTargetSummaryCountsEachPrimaryOnce) {
  struct Case {
    double halfThickness;  // [mm]
    bool transmitted;
  };
  for (const Case& k : {Case{0.05, true}, Case{2.0, false}}) {
    SimulationController& c = controller();
    const std::string file = tempPath("thin_summary.txt");
    prepare("G4_Al", "Proton", file);
    c.setMaxEnergy(10.0 * MeV);
    c.setNumberOfSteps(20);
    c.setTargetWidth(10.0 * mm);
    c.setTargetHeight(10.0 * mm);
    c.setTargetThickness(k.halfThickness * mm);
    c.initialize("thinTarget");
    c.getKernel()->getEventAction()->setVisualize(false);
    c.runThinTarget();
    const ThinTargetSummary& t = c.getLastResult().thin;
    EXPECT_EQ(t.primaries, 20);
    EXPECT_EQ(t.transmitted + t.backscattered + t.absorbed + t.sideways, 20);
    EXPECT_EQ(t.transmitted, k.transmitted ? 20 : 0) << k.halfThickness;
    EXPECT_EQ(t.absorbed, k.transmitted ? 0 : 20) << k.halfThickness;
    const double carried = t.meanTransmittedEnergy * static_cast<double>(t.transmitted);
    EXPECT_NEAR(t.depositedEnergy + carried, 200.0, 0.03 * 200.0);
    if (k.transmitted) {
      // 0.1 mm = 0.027 g/cm2 at about 34 MeV cm2/g: some 0.9 MeV lost.
      EXPECT_NEAR(t.meanTransmittedEnergy, 9.1, 0.2);
    }
    const std::vector<std::string> rows = lines(readFile(file));
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(t.stepCount, static_cast<long long>(rows.size() - 2));
    ASSERT_EQ(static_cast<long long>(t.steps.size()), t.stepCount);
    const ThinTargetStep& first = t.steps.front();
    EXPECT_EQ(first.trackId, 1);
    EXPECT_EQ(first.particle, "proton");
    EXPECT_EQ(first.process, "Transportation");
    EXPECT_NEAR(first.x, -k.halfThickness / 1000.0, 1e-12);  // on the front face [m]
    std::remove(file.c_str());
  }
}

TEST(G4Kernel, AnEngineErrorLeavesTheKernelUsable) {
  SimulationController& c = controller();
  const std::string file = tempPath("after_error.txt");
  prepare("G4_Al", "Proton", file);
  c.setTargetThickness(0.0);  // a box without thickness is refused by the geometry
  c.setTargetWidth(10.0);
  c.setTargetHeight(10.0);
  EXPECT_THROW(c.initialize("thinTarget"), G4FatalException);
  c.setMinEnergy(1.0);
  c.setMaxEnergy(1.0);
  c.setNumberOfSteps(1);
  c.initialize("dedx");
  c.runDedx();
  EXPECT_EQ(lines(readFile(file)).size(), 2u);
  std::remove(file.c_str());
}

TEST(G4Kernel, DoseWithoutAnyDepositWritesTheHeaderAndSaysSo) {
  SimulationController& c = controller();
  const std::string file = tempPath("dose_empty.txt");
  prepare("G4_Al", "Proton", file);
  c.setMaxEnergy(0.0);  // primaries at rest in the vacuum deposit nothing in the target
  c.setNumberOfSteps(3);
  c.initialize("dose");
  c.runDose();
  EXPECT_EQ(readFile(file), "bin\tdepth(m)\tdose(arbitrary units)");
  EXPECT_NE(c.getKernel()->getRunNotice().find("Nothing was deposited"), std::string::npos);
  // The next request starts without the old notice.
  c.setMaxEnergy(1.0 * MeV);
  c.initialize("dose");
  c.runDose();
  EXPECT_EQ(c.getKernel()->getRunNotice().find("Nothing was deposited"), std::string::npos);
  EXPECT_NE(c.getKernel()->getRunNotice().find("Bragg peak at"), std::string::npos);
  std::remove(file.c_str());
}

// The automatic axis of a proton beam ends at 1.2 CSDA ranges rounded up: 100 MeV in aluminium
// (CSDA range 37.3 mm in PSTAR) gives 50 mm, so 200 bins of 0.25 mm put tens of bins on the Bragg
// peak. The curve and its figures come back as the run's result and message.
TEST(G4Kernel, DoseAxisFollowsTheRangeAndTheResultCarriesTheFigures) {
  SimulationController& c = controller();
  const std::string file = tempPath("dose_bragg.txt");
  prepare("G4_Al", "Proton", file);
  c.setMaxEnergy(100.0 * MeV);
  c.setNumberOfSteps(200);
  c.setNumberOfPrimaries(300);
  c.initialize("dose");
  orvel_test::CoutCapture log;
  c.runDose();
  const RunResult& r = c.getLastResult();
  EXPECT_EQ(r.mode, "dose");
  EXPECT_EQ(r.material, "G4_Al");
  EXPECT_DOUBLE_EQ(r.dose.axisDepth, 50.0 * mm);
  ASSERT_EQ(r.x.size(), 200u);
  ASSERT_EQ(r.y.size(), 200u);
  EXPECT_EQ(r.x[0], 0.0);
  EXPECT_NEAR(r.x[199], 0.04975, 1e-12) << "lower bin edges in m, as in the file";
  const std::vector<std::string> rows = lines(readFile(file));
  ASSERT_EQ(rows.size(), 201u);
  EXPECT_EQ(rows[200].rfind("199	0.04975	", 0), 0u) << rows[200];
  // PSTAR projected range 9.976 g/cm2 / 2.699 g/cm3 = 36.96 mm; 2% for 300 primaries.
  EXPECT_NEAR(r.dose.distal80, 36.96 * mm, 0.02 * 36.96 * mm);
  EXPECT_LT(r.dose.distal90, r.dose.distal80);
  EXPECT_LT(r.dose.peakDepth, r.dose.distal90);
  EXPECT_GT(r.dose.peakDepth, 30.0 * mm);
  // Nuclear reactions and secondaries leaving take a few per cent of the beam energy.
  EXPECT_GT(r.dose.depositedFraction, 0.9);
  EXPECT_LT(r.dose.depositedFraction, 1.0);
  EXPECT_LT(r.dose.beyondAxisFraction, 0.02);
  int peakBins = 0;
  const double top = *std::max_element(r.y.begin(), r.y.end());
  for (double v : r.y) peakBins += v > 0.5 * top ? 1 : 0;
  EXPECT_GE(peakBins, 10) << "the peak spans tens of bins, not one or two";
  EXPECT_NE(r.summary.find("distal 80% at"), std::string::npos);
  EXPECT_EQ(c.getKernel()->getRunNotice(), r.summary);
  EXPECT_NE(log.text().find("\nG4Kernel::run_dose: " + r.summary), std::string::npos);
  std::remove(file.c_str());
}

// A depth the user gives wins, and what lies beyond it is counted, not lost.
TEST(G4Kernel, DoseWithAGivenDepthReportsTheEnergyBeyondIt) {
  SimulationController& c = controller();
  const std::string file = tempPath("dose_depth.txt");
  prepare("G4_Al", "Proton", file);
  c.setMaxEnergy(100.0 * MeV);
  c.setNumberOfSteps(20);
  c.setNumberOfPrimaries(200);
  c.setMaxDepth(20.0 * mm);
  c.initialize("dose");
  c.runDose();
  c.setMaxDepth(0.0);
  const RunResult& r = c.getLastResult();
  EXPECT_DOUBLE_EQ(r.dose.axisDepth, 20.0 * mm);
  EXPECT_NEAR(r.x.back(), 0.019, 1e-12);
  // The protons stop at 37 mm: most of their energy lies beyond a 20 mm axis.
  EXPECT_GT(r.dose.beyondAxisFraction, 0.5);
  EXPECT_TRUE(std::isnan(r.dose.distal80)) << "no fall-off on the axis";
  EXPECT_NE(r.summary.find("of it beyond the depth axis (20 mm)"), std::string::npos) << r.summary;
  std::remove(file.c_str());
}

// Neutrons have no range to go by: the axis ends at the round depth that holds 99% of the
// deposited energy, found from the growing store after the run.
TEST(G4Kernel, NeutronDoseAxisHoldsNinetyNinePercent) {
  SimulationController& c = controller();
  const std::string file = tempPath("dose_neutron.txt");
  prepare("G4_Pb", "Neutron", file);
  c.setMaxEnergy(14.0 * MeV);
  c.setNumberOfSteps(50);
  c.setNumberOfPrimaries(100);
  c.initialize("dose");
  c.runDose();
  const RunResult& r = c.getLastResult();
  const double axis = r.dose.axisDepth;
  ASSERT_GT(axis, 0.0);
  const double mantissa = axis / std::pow(10.0, std::floor(std::log10(axis) + 1e-9));
  EXPECT_TRUE(std::abs(mantissa - 1.0) < 1e-9 || std::abs(mantissa - 2.0) < 1e-9 ||
              std::abs(mantissa - 5.0) < 1e-9)
      << axis;
  EXPECT_LE(r.dose.beyondAxisFraction, 0.01 + 1e-9);
  EXPECT_EQ(r.y.size(), 50u);
  EXPECT_NE(r.summary.find("Dose maximum at"), std::string::npos) << r.summary;
  std::remove(file.c_str());
}

TEST(G4Kernel, DoseLogsTenDepositsAndEveryBin) {
  SimulationController& c = controller();
  const std::string file = tempPath("dose_log.txt");
  prepare("G4_Al", "Proton", file);
  c.setMaxEnergy(2.0 * MeV);
  c.setNumberOfSteps(3);
  c.initialize("dose");
  orvel_test::CoutCapture log;
  c.runDose();
  const std::string text = log.text();
  auto count = [&text](const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("\nG4Kernel::run_dose: energy "), 10u);
  EXPECT_EQ(count("[m] assigned to bin "), 10u);
  EXPECT_EQ(count("\nG4Kernel::run_dose: histogram bin "), 3u);
  expectInOrder(text, {"\nG4Kernel::run_dose: entered run method in run mode dose\n",
                       "\n\tsteps: 3", "\nG4Kernel::run_dose: number of steps: 3 binsSize>: ",
                       "\nG4Kernel::run_dose: histogram bin 2 value= ",
                       "\n\nG4Kernel::run_dose(): ran with energy 2 MeV\n"});
  std::remove(file.c_str());
}

TEST(G4Kernel, AFailedWriteIsReported) {
  std::ifstream probe("/dev/full");
  if (!probe) GTEST_SKIP() << "/dev/full is not available";
  SimulationController& c = controller();
  prepare("G4_Al", "Electron", "/dev/full");
  c.setMinEnergy(1.0 * MeV);
  c.setMaxEnergy(2.0 * MeV);
  c.setNumberOfSteps(2);
  c.initialize("dedx");
  try {
    c.runDedx();
    FAIL() << "rows written to a full device went unreported";
  } catch (const RunError& e) {
    EXPECT_EQ(e.getKind(), RunError::Kind::WriteFailed);
    EXPECT_EQ(std::string(e.what()).rfind("cannot write /dev/full: ", 0), 0u) << e.what();
  }
}

namespace {

// What a run reported; cancels at the first report of more than cancelAfter units (-1: never).
class Recorder : public RunProgress {
 public:
  explicit Recorder(long long cancelAfter = -1) : cancelAfter(cancelAfter) {}
  void report(long long done, long long total, const std::string& unit,
              const std::string& stage) override {
    const std::lock_guard<std::mutex> guard(lock);
    dones.push_back(done);
    totals.push_back(total);
    units.push_back(unit);
    stages.push_back(stage);
    if (cancelAfter >= 0 && done > cancelAfter) cancel();
  }
  void partial(const RunResult& soFar) override { partialSizes.push_back(soFar.x.size()); }

  long long cancelAfter;
  std::mutex lock;
  std::vector<long long> dones, totals;
  std::vector<std::string> units, stages;
  std::vector<std::size_t> partialSizes;
};

// One small run of each kind, set up on the shared controller; run() starts it.
struct RunKind {
  std::string mode;
  void (*setUp)(SimulationController&);
  void (*run)(SimulationController&);
  long long total;   // units the run counts
  std::string unit;
};

const std::vector<RunKind>& runKinds() {
  static const std::vector<RunKind> kinds = {
      {"dedx",
       [](SimulationController& c) {
         prepare("G4_Al", "Proton", "");
         c.setMinEnergy(1.0 * MeV);
         c.setMaxEnergy(10.0 * MeV);
         c.setNumberOfSteps(4);
       },
       [](SimulationController& c) { c.runDedx(); }, 4, "energies"},
      {"mfp",
       [](SimulationController& c) {
         prepare("G4_Fe", "Neutron", "");
         c.setMinEnergy(2.0 * MeV);
         c.setMaxEnergy(20.0 * MeV);
         c.setNumberOfSteps(3);
         c.setParticlesPerStep(3000);
       },
       [](SimulationController& c) { c.runMfp(); }, 9000, "primaries"},
      // 100 MeV protons in aluminium: long enough (a few tenths of a second) to be stopped
      // in the middle of the event.
      {"dose",
       [](SimulationController& c) {
         prepare("G4_Al", "Proton", "");
         c.setMaxEnergy(100.0 * MeV);
         c.setNumberOfSteps(10);
       },
       [](SimulationController& c) { c.runDose(); }, 10000, "primaries"},
      {"thinTarget",
       [](SimulationController& c) {
         prepare("G4_Au", "Electron", "");
         c.setMaxEnergy(10.0 * MeV);
         c.setNumberOfSteps(20);
         c.setTargetWidth(10.0 * mm);
         c.setTargetHeight(10.0 * mm);
         c.setTargetThickness(0.5 * mm);
       },
       [](SimulationController& c) { c.runThinTarget(); }, 20, "primaries"},
  };
  return kinds;
}

// Sets up and runs kind into file with progress (may be null).
void runKind(const RunKind& kind, const std::string& file, RunProgress* progress) {
  SimulationController& c = controller();
  kind.setUp(c);
  c.setOutputFile(QString::fromStdString(file));
  c.setProgress(progress);
  c.initialize(kind.mode);
  if (EventAction* viewer = c.getKernel()->getEventAction()) viewer->setVisualize(false);
  struct Reset {
    ~Reset() { controller().setProgress(nullptr); }
  } reset;
  kind.run(c);
}

std::string freshFolder() {
  std::string pattern = ::testing::TempDir() + "orvel_kernel_XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern + "/" : std::string();
}

std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  return names;
}

}  // namespace

TEST(G4Kernel, ProgressRisesToTheTotalAndTheResultHoldsTheFilesCurve) {
  for (const RunKind& kind : runKinds()) {
    SCOPED_TRACE(kind.mode);
    const std::string file = tempPath("progress.txt");
    Recorder progress;
    runKind(kind, file, &progress);
    ASSERT_FALSE(progress.dones.empty());
    EXPECT_EQ(progress.dones.front(), 0);
    EXPECT_TRUE(std::is_sorted(progress.dones.begin(), progress.dones.end()));
    EXPECT_EQ(progress.dones.back(), kind.total);
    EXPECT_EQ(progress.totals.back(), kind.total);
    EXPECT_EQ(progress.units.back(), kind.unit);

    const RunResult& result = controller().getLastResult();
    EXPECT_EQ(result.mode, kind.mode);
    EXPECT_EQ(result.file, file);
    EXPECT_FALSE(result.cancelled);
    if (kind.mode == "dedx" || kind.mode == "mfp") {
      EXPECT_EQ(progress.stages.back(), kind.mode == "dedx" ? "energy 4 of 4" : "energy 3 of 3");
      // A live curve: one more point after each energy.
      const std::size_t n = result.x.size();
      std::vector<std::size_t> growing(n);
      for (std::size_t i = 0; i < n; ++i) growing[i] = i + 1;
      EXPECT_EQ(progress.partialSizes, growing);
      // The curve is the file's table, read back at the file's precision.
      const std::vector<std::string> rows = lines(readFile(file));
      ASSERT_EQ(rows.size(), n + 1);
      for (std::size_t i = 0; i < n; ++i) {
        const std::string& row = rows[i + 1];
        EXPECT_NEAR(std::stod(row), result.x[i], 1e-5 * result.x[i]);
        EXPECT_NEAR(std::stod(row.substr(row.find('\t') + 1)), result.y[i], 1e-5 * result.y[i]);
      }
    }
    if (kind.mode == "mfp") {
      EXPECT_EQ(result.xUnit, "MeV");
      EXPECT_EQ(result.yUnit, "mm");
      ASSERT_EQ(result.counts.size(), 3u);
      for (long long k : result.counts) EXPECT_GT(k, 2500);
    }
    std::remove(file.c_str());
  }
}

// The dose run to cancel: a million primaries, so that it is still tracking at the first
// progress poll however fast the transport and however many cores (its usual 10000 can end
// within one poll interval, and then the cancel lands after the last primary).
RunKind stillRunningAtFirstPoll(const RunKind& kind) {
  if (kind.mode != "dose") return kind;
  RunKind longer = kind;
  longer.setUp = [](SimulationController& c) {
    for (const RunKind& k : runKinds()) {
      if (k.mode == "dose") k.setUp(c);
    }
    c.setNumberOfPrimaries(1000000);
  };
  longer.total = 1000000;
  return longer;
}

TEST(G4Kernel, ACancelledRunLeavesNoFileAndTheNextRunWorks) {
  for (const RunKind& kind : runKinds()) {
    SCOPED_TRACE(kind.mode);
    const RunKind cancelled = stillRunningAtFirstPoll(kind);
    const std::string folder = freshFolder();
    ASSERT_FALSE(folder.empty());
    const std::string kept = folder + "kept.txt";
    {
      std::ofstream old(kept);
      old << "kept";
    }
    // Cancelled at the first report of any work done: in the middle of an energy's event or
    // right after it.
    Recorder progress(0);
    orvel_test::CoutCapture log;
    try {
      runKind(cancelled, kept, &progress);
      FAIL() << "the run was not stopped";
    } catch (const RunError& e) {
      EXPECT_EQ(e.getKind(), RunError::Kind::Cancelled);
    }
    EXPECT_NE(log.text().find("the run was cancelled; nothing was written to " + kept),
              std::string::npos);
    EXPECT_TRUE(controller().getLastResult().cancelled);
    // (The thin target's few primaries are done before the first report within the event.)
    if (kind.mode != "thinTarget") {
      EXPECT_LT(progress.dones.back(), cancelled.total) << "stopped before the end";
    }
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_EQ(listing(folder), std::vector<std::string>{"kept.txt"}) << "no temporary file left";

    // Not kept: nothing appears where no file was.
    Recorder again(0);
    EXPECT_THROW(runKind(cancelled, folder + "new.txt", &again), RunError);
    EXPECT_EQ(listing(folder).size(), 1u);

    runKind(kind, kept, nullptr);
    EXPECT_NE(readFile(kept), "kept");
    EXPECT_FALSE(controller().getLastResult().cancelled);
    std::remove(kept.c_str());
    ::rmdir(folder.c_str());
  }
}

TEST(G4Kernel, TheFileDependsOnTheSeedAloneNotOnThreadsOrEarlierRuns) {
  SimulationController& c = controller();
  // The mean free path as in the table above; a dose run of 20 MeV protons, which is cheaper.
  const RunKind dose{"dose",
                     [](SimulationController& k) {
                       prepare("G4_Al", "Proton", "");
                       k.setMaxEnergy(20.0 * MeV);
                       k.setNumberOfSteps(10);
                     },
                     [](SimulationController& k) { k.runDose(); }, 10000, "primaries"};
  for (const RunKind* k : {&runKinds()[1], &dose}) {
    const RunKind& kind = *k;
    SCOPED_TRACE(kind.mode);
    auto fileWith = [&](int threads, long seed) {
      const std::string file = tempPath("seeded.txt");
      c.setNumberOfThreads(threads);
      c.setRandomSeed(seed);
      runKind(kind, file, nullptr);
      const std::string content = readFile(file);
      std::remove(file.c_str());
      return content;
    };
    const std::string one = fileWith(1, 5);
    EXPECT_EQ(fileWith(4, 5), one);
    EXPECT_EQ(fileWith(1, 5), one) << "a later run starts from the seed again";
    EXPECT_NE(fileWith(4, 6), one);
  }
  c.setNumberOfThreads(0);
  c.setRandomSeed(G4Kernel::kDefaultRandomSeed);
}

namespace {

// Keeps every curve a run hands out while it goes, and the thread it came on.
class CurveRecorder : public RunProgress {
 public:
  void report(long long, long long, const std::string&, const std::string&) override {}
  void partial(const RunResult& soFar) override {
    curves.push_back(soFar);
    threads.push_back(std::this_thread::get_id());
  }
  bool wantsPartials() const override { return true; }

  std::vector<RunResult> curves;
  std::vector<std::thread::id> threads;
};

double sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// Primaries of 100 MeV protons in water for about a second of tracking on two threads, so
// several snapshots a quarter of a second apart; the sanitizer build tracks some thirty times
// slower and needs far fewer for the same.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVEL_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(ORVEL_TEST_ASAN)
constexpr int kWatchedPrimaries = 4000;
#else
constexpr int kWatchedPrimaries = 60000;
#endif

}  // namespace

TEST(G4Kernel, ADoseRunShowsItsCurveAsItGoesAndItsFileStaysTheSame) {
  SimulationController& c = controller();
  const RunKind dose{"dose",
                     [](SimulationController& k) {
                       prepare("G4_WATER", "Proton", "");
                       k.setMaxEnergy(100.0 * MeV);
                       k.setNumberOfSteps(50);
                       k.setNumberOfPrimaries(kWatchedPrimaries);
                     },
                     [](SimulationController& k) { k.runDose(); }, kWatchedPrimaries,
                     "primaries"};
  const std::string file = tempPath("live.txt");
  c.setNumberOfThreads(2);
  CurveRecorder watch;
  runKind(dose, file, &watch);
  const std::string watched = readFile(file);
  const RunResult final = controller().getLastResult();
  ASSERT_EQ(final.x.size(), 50u);

  ASSERT_GE(watch.curves.size(), 2u);
  double before = 0.0;
  for (std::size_t k = 0; k < watch.curves.size(); ++k) {
    SCOPED_TRACE(k);
    const RunResult& curve = watch.curves[k];
    EXPECT_EQ(watch.threads[k], std::this_thread::get_id()) << "on the run's own thread";
    EXPECT_EQ(curve.mode, "dose");
    EXPECT_EQ(curve.xUnit, "m");
    EXPECT_EQ(curve.material, "G4_WATER");
    EXPECT_EQ(curve.x, final.x) << "the file's depths";
    ASSERT_EQ(curve.y.size(), final.y.size());
    EXPECT_TRUE(std::isnan(curve.dose.peakDepth)) << "figures come with the whole curve";
    const double total = sum(curve.y);
    EXPECT_GT(total, 0.0);
    EXPECT_GE(total, before);
    before = total;
  }
  EXPECT_GT(sum(watch.curves.back().y), sum(watch.curves.front().y));
  const RunResult& last = watch.curves.back();
  for (std::size_t i = 0; i < final.y.size(); ++i) EXPECT_LE(last.y[i], final.y[i]) << "bin " << i;
  EXPECT_LE(sum(last.y), sum(final.y));

  // Watching changes nothing in the file: it is the one an unwatched run writes on four threads.
  c.setNumberOfThreads(4);
  runKind(dose, file, nullptr);
  EXPECT_EQ(readFile(file), watched);
  std::remove(file.c_str());
  c.setNumberOfThreads(0);
}
