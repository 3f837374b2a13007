// Stands between the main window and the kernel: records the user's choices as they arrive and
// hands them to the kernel, in a fixed order, when a calculation starts. Keeps the window free of
// the engine and the kernel free of widgets.
#pragma once

#include <string>


#include "RunResult.h"

class G4Kernel;
class QString;  // only in the functions defined with Qt
class RunProgress;
class G4Material;

class SimulationController {
 public:
  SimulationController();

  G4Material* getSelectedMaterial() const { return targetMaterial; }
  void setTargetMaterial(G4Material* material) { targetMaterial = material; }
  void setParticleName(const std::string& name) { particleName = name; }
  void setMinEnergy(double energy) { minEnergy = energy; }
  void setMaxEnergy(double energy) { maxEnergy = energy; }
  // Half-lengths of the thin target [mm].
  void setTargetWidth(double halfWidth) { targetWidth = halfWidth; }
  void setTargetHeight(double halfHeight) { targetHeight = halfHeight; }
  void setTargetThickness(double halfThickness) { targetThickness = halfThickness; }
  void setNumberOfSteps(int steps) { numberOfSteps = steps; }
  void setParticlesPerStep(int particles) { particlesPerStep = particles; }
  // The two scans: energies in equal ratios instead of equal steps.
  void setLogarithmicSpacing(bool on) { logarithmicSpacing = on; }
  // Dose run: end of the depth axis [mm] (0 or less: automatic) and the number of primaries.
  void setMaxDepth(double depth) { maxDepth = depth; }
  void setNumberOfPrimaries(int primaries) { numberOfPrimaries = primaries; }
  // The window's file name (SimulationControllerFileName.cpp, with Qt), or the bytes of the
  // name on disk (the command line's: no Qt).
  void setOutputFile(const QString& file);
  void setOutputPath(const std::string& bytes) { outputFile = bytes; }
  // Run settings that do not change the physics: where progress goes (null: nowhere; not
  // owned, must outlive the run), worker threads (0: every core) and the run seed.
  void setProgress(RunProgress* p) { progress = p; }
  void setNumberOfThreads(int n) { numberOfThreads = n; }
  void setRandomSeed(long seed) { randomSeed = seed; hasRandomSeed = true; }
  // The seed every run starts from until one is set: the engine's default.
  static long defaultRandomSeed();

  // Start path of the next save dialog: "c:/" until a kernel exists, then the file the kernel was
  // given by the last initialize.
  QString getOutputFile() const;

  // Creates the kernel on first use, hands it material, particle and target sizes, initialises
  // it for the run mode and then gives it the output file.
  void initialize(const std::string& runMode);

  // Each passes its run's parameters to the kernel and runs the calculation to its end. They
  // need initialize to have run at least once.
  void runDedx();
  void runMfp();
  void runDose();
  void runThinTarget();
  // The cross sections at the maximum energy, handed back in the last result; no file.
  void runCrossSections();

  // Null until the first initialize; owned by this controller, never replaced.
  G4Kernel* getKernel() const { return kernel; }

  // Read back what was stored, for the command line and the tests.
  const std::string& getParticleName() const { return particleName; }
  double getMinEnergy() const { return minEnergy; }
  double getMaxEnergy() const { return maxEnergy; }
  double getTargetWidth() const { return targetWidth; }
  double getTargetHeight() const { return targetHeight; }
  double getTargetThickness() const { return targetThickness; }
  int getNumberOfSteps() const { return numberOfSteps; }
  int getParticlesPerStep() const { return particlesPerStep; }
  bool getLogarithmicSpacing() const { return logarithmicSpacing; }
  double getMaxDepth() const { return maxDepth; }
  int getNumberOfPrimaries() const { return numberOfPrimaries; }
  QString getStoredOutputFile() const;
  RunProgress* getProgress() const { return progress; }
  int getNumberOfThreads() const { return numberOfThreads; }
  bool getHasRandomSeed() const { return hasRandomSeed; }
  long getRandomSeed() const { return randomSeed; }
  // What the last run handed back; empty before the first run.
  const RunResult& getLastResult() const;

 private:
  G4Material* targetMaterial = nullptr;  // not owned; null while none is chosen
  std::string particleName;
  double minEnergy = 0.0;  // [MeV]
  double maxEnergy = 0.0;  // [MeV]
  // The kernel's own defaults, so passing them before the first thin-target request changes
  // nothing there.
  double targetThickness = 5.0;  // half-length [mm]
  double targetWidth = 200.0;    // half-length [mm]
  double targetHeight = 200.0;   // half-length [mm]
  int numberOfSteps = 0;
  int particlesPerStep = 0;
  bool logarithmicSpacing = false;
  double maxDepth = 0.0;          // [mm]; 0: automatic
  int numberOfPrimaries = 10000;
  std::string outputFile;  // the bytes of the name on disk
  RunProgress* progress = nullptr;
  int numberOfThreads = 0;
  bool hasRandomSeed = false;
  long randomSeed = 0;
  G4Kernel* kernel = nullptr;  // lives until the process ends
};
