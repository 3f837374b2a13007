// The depth-dose run: a beam of primaries in one event, their deposits binned along the beam axis
// as they are scored.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <sstream>

#include "DoseAnalysis.h"
#include "DoseHistogram.h"
#include "G4EmCalculator.hh"
#include "G4Kernel.h"
#include "G4Material.hh"
#include "G4ParticleDefinition.hh"
#include "G4RunManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"
#include "KernelActions.h"
#include "LiveDose.h"
#include "FilePath.h"
#include "OutputFile.h"
#include "PrimaryGeneratorAction.h"
#include "RunControl.h"
#include "RunError.h"
#include "RunProgress.h"
#include "RunSupport.h"
#include "ScoringData.h"

namespace {

orvel::DoseCurveKind curveKind(const G4ParticleDefinition* particle) {
  if (particle == nullptr || particle->GetPDGCharge() == 0.0) return orvel::DoseCurveKind::Neutral;
  // Electrons and positrons: a practical range; anything heavier stops at the end of a Bragg peak.
  if (particle->GetPDGMass() < 1.0 * CLHEP::MeV) return orvel::DoseCurveKind::Electron;
  return orvel::DoseCurveKind::Bragg;
}

// Charged primaries travel at most their CSDA range; 1.2 of it leaves room for the straggling
// tail and the bremsstrahlung background beyond the practical range.
constexpr double kRangeMargin = 1.2;
// Without a range to go by (neutral primaries), the axis ends where this fraction of the
// deposited energy lies.
constexpr double kHeldFraction = 0.99;
// Memory the worker threads' histograms may take together [bytes].
constexpr std::size_t kThreadHistogramBudget = 256u << 20;
// More of the deposited energy than this beyond the axis is worth a word to the user.
constexpr double kBeyondWorthSaying = 0.05;
// A live curve is redrawn about this often: smooth enough to watch, and the copies of the
// workers' histograms it takes stay a small part of the run.
constexpr std::chrono::milliseconds kLiveInterval(250);

// The curve as the file has it: the lower edge of each bin [m] and the energy in it [MeV].
void fillCurve(const orvel::DoseHistogram& hist, RunResult& result) {
  const int n = hist.getNumberOfBins();
  const std::vector<double> bins = hist.getBins();
  result.x.clear();
  result.y.clear();
  result.x.reserve(static_cast<std::size_t>(n));
  result.y.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    result.x.push_back(hist.getLowerEdge(i) / CLHEP::m);
    result.y.push_back(bins[static_cast<std::size_t>(i)] / CLHEP::MeV);
  }
}

// While it lives, the workers of the kernel's dose runs offer their histograms to live.
struct LiveOffers {
  LiveOffers(KernelActions* actions, orvel::LiveDose* live) : actions(actions) {
    if (actions != nullptr) actions->setLiveDose(live);
  }
  ~LiveOffers() {
    if (actions != nullptr) actions->setLiveDose(nullptr);
  }
  LiveOffers(const LiveOffers&) = delete;
  LiveOffers& operator=(const LiveOffers&) = delete;
  KernelActions* actions;
};

}  // namespace

void G4Kernel::run_dose() {
  runNotice.clear();
  startResult("dose");
  orvel::requireCount("The number of bins", numberOfSteps, 1);
  orvel::requireCount("The number of primaries", numberOfPrimaries, 1);
  if (maxDepth > 0.0 && !std::isfinite(maxDepth)) {
    throw RunError(
        RunError::Kind::InvalidInput,
        "The maximum depth must be a finite length; leave it empty for an automatic axis.");
  }
  const int n = numberOfSteps;
  G4cout << "\nG4Kernel::run_dose: entered run method in run mode " << runMode << G4endl;
  G4cout << "\n\tsteps: " << n;
  const double energy = maxEnergy;
  const orvel::DoseCurveKind kind = curveKind(particleDefinition);

  const std::string path = orvel::printablePath(outputFile);
  // As in the file: the lower edge of each bin, and the energy deposited in it in MeV.
  result.xName = "depth";
  result.xUnit = "m";
  result.yName = "dose";
  result.yUnit = "arbitrary units";

  OutputFile file(outputFile);
  coverEnergy(maxEnergy);
  // The threads' histograms sum exactly, so the file does not depend on how many there are;
  // each thread keeps a whole histogram, so a very fine one runs on fewer of them.
  const std::size_t perThread = sizeof(ExactSum) * (static_cast<std::size_t>(n) + 1);
  const int threads = std::max(
      1,
      std::min(orvel::RunControl::resolveThreads(numberOfThreads),
               static_cast<int>(std::min<std::size_t>(kThreadHistogramBudget / perThread, 1024))));
  orvel::RunControl control(runManager, progress, threads, getRandomSeed(), "run_dose", path,
                            &result);
  std::ostream& out = file.stream();

  // The axis, where it can be known before the run: the user's depth, else from the range.
  std::string axisRule;
  if (maxDepth > 0.0) {
    scoringData->setDoseAxis(maxDepth, n);
    axisRule = "as given";
  } else if (kind != orvel::DoseCurveKind::Neutral && energy > 0.0) {
    G4EmCalculator calculator;
    const double range = calculator.GetCSDARange(energy, particleDefinition, targetMaterial);
    const double axis = orvel::roundUpDepth(kRangeMargin * range);
    if (axis > 0.0) {
      scoringData->setDoseAxis(axis, n);
      std::ostringstream rule;
      rule << "1.2 x the CSDA range of " << range / CLHEP::mm << " mm, rounded up";
      axisRule = rule.str();
    }
  }

  // A live curve where someone watches and the axis is known now (a neutral beam's is chosen
  // after the run), if the workers' copies fit beside their histograms.
  std::unique_ptr<orvel::LiveDose> live;
  if (progress != nullptr && progress->wantsPartials() && scoringData->hasDoseAxis() &&
      static_cast<std::size_t>(threads + 2) * perThread <= kThreadHistogramBudget) {
    live = std::make_unique<orvel::LiveDose>(scoringData->getDoseAxisDepth(),
                                             scoringData->getDoseAxisBins());
  }
  LiveOffers offers(live ? actions : nullptr, live.get());
  if (live) {
    using Clock = std::chrono::steady_clock;
    control.setPollHook([this, &live, nextRequest = Clock::now(), shown = false,
                         sum = orvel::DoseHistogram()]() mutable {
      // The copies asked for come in as the workers start their next primaries; the first poll
      // that finds any shows them, once per request, so a slow worker adds no extra curve.
      if (!shown && live->collect(sum) && sum.getTotal() > 0.0) {
        shown = true;
        RunResult soFar = result;
        fillCurve(sum, soFar);
        progress->partial(soFar);
      }
      const Clock::time_point now = Clock::now();
      if (now >= nextRequest) {
        live->request();
        shown = false;
        nextRequest = now + kLiveInterval;
      }
    });
  }

  control.begin("primaries", numberOfPrimaries);
  control.setStage(0, "", true);
  control.setPrimariesPerEvent(numberOfPrimaries);
  primaryGenerator->setEnergyAndParticles(energy, numberOfPrimaries);
  control.beamOn();
  control.setPollHook(nullptr);
  control.report(numberOfPrimaries);

  orvel::DoseHistogram hist;
  const orvel::GrowingDoseHistogram* growing = scoringData->getGrowingDose();
  if (scoringData->hasDoseAxis()) {
    hist = scoringData->getDoseHistogram();
  } else if (growing != nullptr && growing->getTotal() > 0.0) {
    double axis = orvel::roundUpDepth(growing->depthHolding(kHeldFraction));
    if (!(axis > 0.0)) axis = orvel::roundUpDepth(growing->getBinWidth());
    hist = orvel::DoseHistogram(axis, n);
    growing->fill(hist);
    axisRule = "holding 99% of the deposited energy, rounded up";
    // The store resolves depths to its fine-bin width; say so when that is coarser than a bin.
    if (growing->getBinWidth() > 0.5 * hist.getBinWidth()) {
      std::ostringstream note;
      note << "Deposits reached " << growing->getEnd() / CLHEP::m
           << " m, so the curve is resolved only to " << growing->getBinWidth() / CLHEP::mm
           << " mm; give a maximum depth to score finer bins.";
      result.notices.push_back(note.str());
    }
  }

  out << "bin\tdepth(m)\tdose(arbitrary units)";
  if (!(hist.getTotal() > 0.0)) {
    result.notices.push_back(
        "Nothing was deposited in the target: the file holds the header alone.");
    G4cout << "\nG4Kernel::run_dose: nothing was deposited in the target";
  } else {
    const double w = hist.getBinWidth();
    const double axis = hist.getDepth();
    for (const ScoringData::Deposit& d : scoringData->getFirstDeposits()) {
      G4cout << "\nG4Kernel::run_dose: energy " << d.energy / CLHEP::eV << "[eV] at depth "
             << d.depth / CLHEP::m << "[m]";
      if (d.depth > axis) {
        G4cout << " beyond the depth axis";
      } else {
        G4cout << " assigned to bin " << orvel::depthBin(d.depth, w, n);
      }
    }
    G4cout << "\nG4Kernel::run_dose: number of steps: " << n << " binsSize>: " << w / CLHEP::m
           << "[m] maxZ: " << axis / CLHEP::m << "[m]";
    G4cout << "\nG4Kernel::run_dose: depth axis " << axisRule << "; deepest deposit at "
           << scoringData->getMaxDepth() / CLHEP::m << "[m]";
    fillCurve(hist, result);
    std::string rows;
    rows.reserve(static_cast<std::size_t>(n) * 32);
    for (int i = 0; i < n; ++i) {
      const double edge = result.x[static_cast<std::size_t>(i)];
      const double content = result.y[static_cast<std::size_t>(i)];
      G4cout << "\nG4Kernel::run_dose: histogram bin " << i << " value= " << content;
      rows += '\n';
      orvel::appendNumber(rows, i);
      rows += '\t';
      orvel::appendNumber(rows, edge);
      rows += '\t';
      orvel::appendNumber(rows, content);
    }
    out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
    result.dose = orvel::doseFigures(hist, kind, energy * static_cast<double>(numberOfPrimaries));
    result.summary = orvel::describeDoseFigures(result.dose, kind);
    G4cout << "\nG4Kernel::run_dose: " << result.summary;
    if (result.dose.beyondAxisFraction > kBeyondWorthSaying) {
      std::ostringstream note;
      note << "Of the deposited energy " << 100.0 * result.dose.beyondAxisFraction
           << "% lies beyond the depth axis (" << axis / CLHEP::mm
           << " mm); give a larger maximum depth to see it.";
      result.notices.push_back(note.str());
    }
  }
  for (const std::string& note : result.notices) G4cout << "\nG4Kernel::run_dose: " << note;
  G4cout << "\n\nG4Kernel::run_dose(): ran with energy " << energy / CLHEP::MeV << " MeV" << G4endl;
  control.throwIfCancelled();
  file.close();
  result.file = path;

  runNotice = result.summary;
  for (const std::string& note : result.notices) {
    runNotice += (runNotice.empty() ? "" : "\n") + note;
  }
}
