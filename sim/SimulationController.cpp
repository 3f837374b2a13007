#include "SimulationController.h"

#include <stdexcept>

#include "G4Kernel.h"

namespace {

// A dispatcher without a kernel is a programming error, not a user one; say so instead of
// crashing.
G4Kernel* requireKernel(G4Kernel* kernel, const char* dispatcher) {
  if (!kernel) {
    throw std::logic_error(std::string("SimulationController::") + dispatcher +
                           " called before initialize");
  }
  return kernel;
}

}  // namespace

SimulationController::SimulationController() = default;

long SimulationController::defaultRandomSeed() { return G4Kernel::kDefaultRandomSeed; }

const RunResult& SimulationController::getLastResult() const {
  static const RunResult none;
  return kernel ? kernel->getResult() : none;
}

void SimulationController::initialize(const std::string& runMode) {
  if (!kernel) kernel = new G4Kernel();
  kernel->setProgress(progress);
  kernel->setNumberOfThreads(numberOfThreads);
  if (hasRandomSeed) kernel->setRandomSeed(randomSeed);
  kernel->setTargetMaterial(targetMaterial);
  kernel->setParticleName(particleName);
  kernel->setTargetWidth(targetWidth);
  kernel->setTargetHeight(targetHeight);
  kernel->setTargetThickness(targetThickness);
  // the energy known so far, so that the tables are built for it (each run passes its own again)
  kernel->setMaxEnergy(maxEnergy);
  kernel->initialize(runMode);
  kernel->setOutputFile(outputFile);
}

void SimulationController::runDedx() {
  requireKernel(kernel, "runDedx");
  kernel->setLogarithmicSpacing(logarithmicSpacing);
  kernel->setNumberOfSteps(numberOfSteps);
  kernel->setMinEnergy(minEnergy);
  kernel->setMaxEnergy(maxEnergy);
  kernel->run_dedx();
}

void SimulationController::runMfp() {
  requireKernel(kernel, "runMfp");
  kernel->setLogarithmicSpacing(logarithmicSpacing);
  kernel->setNumberOfSteps(numberOfSteps);
  kernel->setParticlesPerStep(particlesPerStep);
  kernel->setMinEnergy(minEnergy);
  kernel->setMaxEnergy(maxEnergy);
  kernel->run_mfp();
}

void SimulationController::runDose() {
  requireKernel(kernel, "runDose");
  kernel->setMaxEnergy(maxEnergy);
  kernel->setNumberOfSteps(numberOfSteps);
  kernel->setMaxDepth(maxDepth);
  kernel->setNumberOfPrimaries(numberOfPrimaries);
  kernel->run_dose();
}

void SimulationController::runThinTarget() {
  requireKernel(kernel, "runThinTarget");
  kernel->setMaxEnergy(maxEnergy);
  kernel->setNumberOfSteps(numberOfSteps);
  kernel->run_thinTarget();
}

void SimulationController::runCrossSections() {
  requireKernel(kernel, "runCrossSections");
  kernel->setMaxEnergy(maxEnergy);
  kernel->run_xs();
}
