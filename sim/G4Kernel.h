// The program's link to the transport engine: holds the configuration of the next calculation,
// sets the engine up for a run mode and runs the four calculations.
//
// Errors: a run that refuses its input or cannot keep its output throws RunError; an engine fatal
// error arrives as G4FatalException. Both leave the kernel able to initialise and run again.
#pragma once

#include <string>

#include "RunResult.h"

class RunProgress;
class DetectorConstruction;
class KernelActions;
class EventAction;
class G4Material;
class G4ParticleDefinition;
class G4RunManager;
class G4VModularPhysicsList;
class PrimaryGeneratorAction;
class ScoringData;

class G4Kernel {
 public:
  G4Kernel();
  ~G4Kernel();

  G4Kernel(const G4Kernel&) = delete;
  G4Kernel& operator=(const G4Kernel&) = delete;

  void setTargetMaterial(G4Material* material) { targetMaterial = material; }
  void setParticleName(const std::string& name) { particleName = name; }
  void setTargetWidth(double halfWidth) { targetWidth = halfWidth; }
  void setTargetHeight(double halfHeight) { targetHeight = halfHeight; }
  void setTargetThickness(double halfThickness) { targetThickness = halfThickness; }
  void setMinEnergy(double energy) { minEnergy = energy; }
  void setMaxEnergy(double energy) { maxEnergy = energy; }
  void setNumberOfSteps(int steps) { numberOfSteps = steps; }
  void setParticlesPerStep(int particles) { particlesPerStep = particles; }
  // Energies of the two scans in equal ratios instead of equal steps.
  void setLogarithmicSpacing(bool on) { logarithmicSpacing = on; }
  bool getLogarithmicSpacing() const { return logarithmicSpacing; }
  // Dose run: end of the depth axis [mm] (0 or less: chosen by the run) and the primaries.
  void setMaxDepth(double depth) { maxDepth = depth; }
  void setNumberOfPrimaries(int primaries) { numberOfPrimaries = primaries; }
  // The bytes of the output file's name on disk.
  void setOutputFile(const std::string& file) { outputFile = file; }
  const std::string& getOutputFile() const { return outputFile; }
  // Not owned; polled and told between primaries (null: nobody listens).
  void setProgress(RunProgress* p) { progress = p; }
  RunProgress* getProgress() const { return progress; }
  // Worker threads of the runs (0: every core). Results do not depend on it.
  void setNumberOfThreads(int n) { numberOfThreads = n; }
  int getNumberOfThreads() const { return numberOfThreads; }
  void setRandomSeed(long seed) { randomSeed = seed; hasRandomSeed = true; }
  // Every run starts the random engine from this seed: the one set, or else the engine's default
  // (CLHEP's HepJamesRandom starts from 9876), so a fresh process and a later run agree.
  static constexpr long kDefaultRandomSeed = 9876;
  long getRandomSeed() const { return hasRandomSeed ? randomSeed : kDefaultRandomSeed; }
  // The curve and figures of the last run.
  const RunResult& getResult() const { return result; }

  void initialize(const std::string& mode);

  void run_dedx();
  void run_mfp();
  void run_dose();
  void run_thinTarget();
  // The cross-section table of the particle in the material at maxEnergy, into the result
  // (mode "xs"); writes no file. Needs initialize("xs") or any other mode before it.
  void run_xs();

  // What the last run wants its caller to tell the user besides its file (for example that the
  // dose run scored no deposit); empty when there is nothing to say.
  const std::string& getRunNotice() const { return runNotice; }

  // Read access for the command line, the tests and the event action's owner.
  G4RunManager* getRunManager() const { return runManager; }
  DetectorConstruction* getDetector() const { return detector; }
  PrimaryGeneratorAction* getPrimaryGenerator() const { return primaryGenerator; }
  G4Material* getTargetMaterial() const { return targetMaterial; }
  G4ParticleDefinition* getParticleDefinition() const { return particleDefinition; }
  ScoringData* getScoringData() const { return scoringData; }
  const std::string& getRunMode() const { return runMode; }
  G4VModularPhysicsList* getPhysicsList() const { return physicsList; }
  EventAction* getEventAction() const { return eventAction; }
  double getTargetWidth() const { return targetWidth; }
  double getTargetHeight() const { return targetHeight; }
  double getTargetThickness() const { return targetThickness; }
  double getMinEnergy() const { return minEnergy; }
  double getMaxEnergy() const { return maxEnergy; }
  int getNumberOfSteps() const { return numberOfSteps; }
  int getParticlesPerStep() const { return particlesPerStep; }
  double getMaxDepth() const { return maxDepth; }
  int getNumberOfPrimaries() const { return numberOfPrimaries; }

 private:
  void InitializeGeometry();
  void initializePhysics();
  void initializePrimaryParticle();
  // The physics tables hold what primaries of this energy [MeV] reach: a run above what the
  // last initialisation was told builds them again for it (the window may set the energy after
  // initialising).
  void coverEnergy(double energy);
  // A fresh result of the run mode for the chosen material and particle.
  void startResult(const std::string& mode);

  G4RunManager* runManager;
  DetectorConstruction* detector;
  PrimaryGeneratorAction* primaryGenerator;
  G4Material* targetMaterial;  // not owned
  G4ParticleDefinition* particleDefinition;  // not owned
  ScoringData* scoringData;
  std::string particleName;
  std::string runMode;
  G4VModularPhysicsList* physicsList;
  std::string outputFile;
  double targetWidth;      // thin target: half-length along y [mm]
  double targetHeight;     // thin target: half-length along z [mm]
  double targetThickness;  // thin target: half-length along x [mm]
  double minEnergy;        // [MeV]
  double maxEnergy;        // [MeV]
  int numberOfSteps;
  int particlesPerStep;
  bool logarithmicSpacing = false;
  double maxDepth = 0.0;          // dose axis end [mm]; 0 or less: automatic
  int numberOfPrimaries = 10000;  // dose run
  EventAction* eventAction;
  KernelActions* actions = nullptr;  // the per-thread actions of the current initialisation
  std::string runNotice;
  double tableEnergy = 0.0;  // [MeV] the primaries' energy the tables were built for
  RunProgress* progress = nullptr;
  int numberOfThreads = 0;
  bool hasRandomSeed = false;
  long randomSeed = 0;
  RunResult result;
};
