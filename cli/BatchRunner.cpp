#include "BatchRunner.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <memory>
#include <streambuf>

#include <unistd.h>

#include "BatchGui.h"
#include "BatchOptions.h"
#include "BatchProgress.h"
#include "CrossSectionTable.h"
#include "EventAction.h"
#include "G4Exception.hh"
#include "G4Kernel.h"
#include "G4MaterialFormula.hh"
#include "G4NistManager.hh"
#include "OutputFile.h"
#include "RunError.h"
#include "SimulationController.h"

namespace orvel::batch {

namespace {

// Swallows the log for --quiet.
class NullBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Points the engine's console stream (std::cout) somewhere else for the life of the object.
class LogRedirect {
 public:
  explicit LogRedirect(std::streambuf* target)
      : previous(target != nullptr ? std::cout.rdbuf(target) : nullptr) {}
  ~LogRedirect() {
    if (previous != nullptr) {
      std::cout.flush();
      std::cout.rdbuf(previous);
    }
  }
  LogRedirect(const LogRedirect&) = delete;
  LogRedirect& operator=(const LogRedirect&) = delete;

 private:
  std::streambuf* previous;
};

// --quiet: the engine's console stream refuses everything, so the log is not even formatted
// (a dose run formats a line per bin); the stream is good again afterwards.
class QuietLog {
 public:
  explicit QuietLog(bool quiet) : quiet(quiet) {
    if (quiet) std::cout.setstate(std::ios::badbit);
  }
  ~QuietLog() {
    if (quiet) std::cout.clear();
  }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  bool quiet;
};

int fail(std::ostream& err, int status, const std::string& message) {
  err << "orvel-batch: " << message << std::endl;
  return status;
}

// Draws the run's chart as the window does, without a display (in the plugin).
int writePlot(const RunResult& result, const std::string& file, std::ostream& err) {
  if (result.x.empty()) {
    return fail(err, 1, "the run handed back no points, so " + file + " was not drawn");
  }
  std::string error;
  const auto write =
      reinterpret_cast<WritePlotFunction>(findGuiPluginSymbol(kWritePlotSymbol, error));
  if (write == nullptr) return fail(err, 1, file + " was not drawn: " + error);
  if (!write(result, file, error)) return fail(err, 2, error);
  return 0;
}

// The viewer comes from the plugin, loaded only for a run that shows one; what went wrong
// loading it is returned (the run goes on and writes its table).
std::string configureViewer(G4Kernel* kernel, const Options& o) {
  EventAction* eventAction = kernel->getEventAction();
  if (eventAction == nullptr) return {};
  if (o.snapshotFile.empty() && !o.view) {
    eventAction->setVisualize(false);
    return {};
  }
  if (!o.snapshotFile.empty()) eventAction->setSnapshotFile(o.snapshotFile);
  std::string error;
  const auto show = reinterpret_cast<EventAction::SceneShower>(
      findGuiPluginSymbol(kShowSceneSymbol, error));
  if (show != nullptr) EventAction::setSceneShower(show);
  return error;
}

int run(const Options& o, std::ostream& table, std::ostream& err, BatchProgress& progress) {
  G4Material* material = nullptr;
  if (!o.formula.empty()) {
    std::string problem;
    material = orvel::nist::BuildFormulaMaterial(o.formula, o.density, o.meanExcitation, problem);
    if (material == nullptr) return fail(err, 2, problem);
  } else {
    material = G4NistManager::Instance()->FindOrBuildMaterial(o.materialName, false, false);
  }
  if (material == nullptr) {
    // NIST names are case-sensitive; point at the one meant when only the case differs
    std::string hint;
    const auto same = [](const std::string& a, const std::string& b) {
      return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
             });
    };
    for (const auto& name : G4NistManager::Instance()->GetNistMaterialNames()) {
      if (same(name, o.materialName)) hint = " (did you mean " + name + "?)";
    }
    return fail(err, 2, "unknown material \"" + o.materialName + "\"" + hint +
                            "; give an element symbol or NIST name such as Al, G4_Al or "
                            "G4_WATER, or a chemical formula with --density");
  }

  SimulationController controller;
  // The same settings the window passes: the seed every run starts from, the threads, and
  // where progress goes and cancel comes from.
  if (o.hasSeed) controller.setRandomSeed(o.seed);
  controller.setNumberOfThreads(o.threads);
  controller.setProgress(&progress);
  controller.setTargetMaterial(material);
  controller.setParticleName(o.particle);
  // The bytes of the command line are the file name on disk: a name that is not UTF-8 must reach
  // the disk as typed.
  controller.setOutputPath(o.outputFile);

  if (o.mode == "dedx") {
    controller.setMinEnergy(o.minEnergy);
    controller.setMaxEnergy(o.maxEnergy);
    controller.setNumberOfSteps(o.steps);
    controller.setLogarithmicSpacing(o.logarithmic);
    controller.initialize("dedx");
    controller.runDedx();
  } else if (o.mode == "mfp") {
    controller.setMinEnergy(o.minEnergy);
    controller.setMaxEnergy(o.maxEnergy);
    controller.setNumberOfSteps(o.steps);
    controller.setParticlesPerStep(o.perStep);
    controller.setLogarithmicSpacing(o.logarithmic);
    controller.initialize("mfp");
    controller.runMfp();
  } else if (o.mode == "dose") {
    controller.setMaxEnergy(o.energy);
    controller.setNumberOfSteps(o.bins);
    controller.setNumberOfPrimaries(o.primaries);
    controller.setMaxDepth(o.maxDepth);
    controller.initialize("dose");
    controller.runDose();
  } else if (o.mode == "thin") {
    controller.setMaxEnergy(o.energy);
    controller.setNumberOfSteps(o.primaries);
    controller.setTargetWidth(o.halfWidth);
    controller.setTargetHeight(o.halfHeight);
    controller.setTargetThickness(o.halfThickness);
    controller.initialize("thinTarget");
    const std::string viewerProblem = configureViewer(controller.getKernel(), o);
    if (!viewerProblem.empty()) {
      err << "orvel-batch: the viewer is missing: " << viewerProblem << std::endl;
    }
    controller.runThinTarget();
    progress.finish();
    // The step table is written either way; a picture that was asked for and not made is a
    // failure of the run, not something to pass over.
    const EventAction* eventAction = controller.getKernel()->getEventAction();
    if (!o.snapshotFile.empty() && eventAction != nullptr &&
        eventAction->getViewerStatus() != EventAction::ViewerStatus::SnapshotWritten) {
      return fail(err, 1, "the viewer picture " + o.snapshotFile + " was not written " +
                              (viewerProblem.empty()
                                   ? "(the viewer needs an X display, e.g. xvfb-run)"
                                   : "(the viewer is missing)"));
    }
  } else if (o.mode == "xs") {
    controller.setMaxEnergy(o.energy);
    controller.initialize("xs");
    if (progress.isCancelled()) {
      throw RunError(RunError::Kind::Cancelled, "the run was cancelled; nothing was written");
    }
    G4Kernel* kernel = controller.getKernel();
    if (o.outputFile.empty()) {
      writeCrossSectionTable(table, kernel->getParticleDefinition(), kernel->getTargetMaterial(),
                             o.energy);
      table.flush();
      if (!table) return fail(err, 1, "cannot write the table to standard output");
    } else {
      OutputFile file(o.outputFile);
      writeCrossSectionTable(file.stream(), kernel->getParticleDefinition(),
                             kernel->getTargetMaterial(), o.energy);
      file.close();
    }
  }
  progress.finish();
  G4Kernel* kernel = controller.getKernel();
  if (kernel != nullptr && o.mode == "dose") {
    // The figures are part of the log, so --quiet leaves them out; a warning is always given.
    const RunResult& result = kernel->getResult();
    if (!o.quiet && !result.summary.empty()) err << "orvel-batch: " << result.summary << std::endl;
    for (const std::string& note : result.notices) err << "orvel-batch: " << note << std::endl;
  } else if (kernel != nullptr && !kernel->getRunNotice().empty()) {
    err << "orvel-batch: " << kernel->getRunNotice() << std::endl;
  }
  if (!o.plotFile.empty()) return writePlot(controller.getLastResult(), o.plotFile, err);
  return 0;
}

}  // namespace

int runBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const ParseResult parsed = parseArguments(args);
  if (!parsed.ok) return fail(err, 2, parsed.error);
  const Options& o = parsed.options;
  if (o.help) {
    out << usageText();
    out.flush();
    return 0;
  }

  // The xs table written to standard output must not mix with the log: the log then goes to
  // the error stream.
  std::ostream table(out.rdbuf());
  NullBuffer nothing;
  std::streambuf* logTarget = nullptr;
  if (o.quiet) {
    logTarget = &nothing;
  } else if (o.mode == "xs" && o.outputFile.empty()) {
    logTarget = err.rdbuf();
  } else if (out.rdbuf() != std::cout.rdbuf()) {
    logTarget = out.rdbuf();
  }
  // The bar only where a person watches standard error.
  const bool drawBar = !o.quiet && err.rdbuf() == std::cerr.rdbuf() && ::isatty(STDERR_FILENO);
  BatchProgress progress(err, drawBar);
  LogWatch watch(logTarget != nullptr ? logTarget : std::cout.rdbuf(), progress);
  if (drawBar) logTarget = &watch;
  LogRedirect redirect(logTarget);
  QuietLog quietLog(o.quiet);
  CancelOnSignals onSignals(progress);

  // The bar's line is ended before any message, so the message starts a line of its own.
  try {
    const int status = run(o, table, err, progress);
    progress.finish();
    return status;
  } catch (const RunError& e) {
    progress.finish();
    if (e.getKind() == RunError::Kind::Cancelled) {
      const int number = CancelOnSignals::signalReceived();
      return fail(err, number != 0 ? 128 + number : 1, e.what());
    }
    const bool badInput = e.getKind() != RunError::Kind::WriteFailed;
    return fail(err, badInput ? 2 : 1, e.what());
  } catch (const G4FatalException& e) {
    progress.finish();
    // an argument the engine refuses is bad input, whoever passed it on
    if (e.GetSeverity() == FatalErrorInArgument) {
      return fail(err, 2, std::string("the engine refused the input: ") + e.what());
    }
    return fail(err, 1, std::string("the engine stopped the run: ") + e.what());
  } catch (const std::exception& e) {
    progress.finish();
    return fail(err, 1, std::string("the run failed: ") + e.what());
  }
}

}  // namespace orvel::batch
