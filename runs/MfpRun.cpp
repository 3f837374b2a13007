// The mean-free-path run: a track-length estimate of the distance to the first discrete
// interaction, one event per energy.
#include <algorithm>

#include "CrossSectionTable.h"
#include "G4Kernel.h"
#include "G4RunManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"
#include "FilePath.h"
#include "OutputFile.h"
#include "PrimaryGeneratorAction.h"
#include "RunControl.h"
#include "RunProgress.h"
#include "RunSupport.h"
#include "ScoringData.h"

void G4Kernel::run_mfp() {
  runMode = "mfp";
  runNotice.clear();
  startResult("mfp");
  orvel::requireCount("The number of energies", numberOfSteps, 1);
  orvel::requireCount("The number of particles per energy", particlesPerStep, 0);
  const std::vector<double> grid =
      orvel::energyGrid(minEnergy, maxEnergy, numberOfSteps, logarithmicSpacing);
  const std::string path = orvel::printablePath(outputFile);
  result.xName = "energy";
  result.xUnit = "MeV";
  result.yName = "mean free path";
  result.yUnit = "mm";

  OutputFile file(outputFile);
  coverEnergy(*std::max_element(grid.begin(), grid.end()));
  orvel::RunControl control(runManager, progress, numberOfThreads, getRandomSeed(), "run_mfp",
                            path, &result);
  std::ostream& out = file.stream();
  out << "energy (MeV)\tmean free path (mm)\n";
  const int n = static_cast<int>(grid.size());
  const long long perEnergy = particlesPerStep;
  control.begin("primaries", perEnergy * n);
  control.setPrimariesPerEvent(perEnergy);
  for (int i = 0; i < n; ++i) {
    const double energy = grid[static_cast<std::size_t>(i)];
    control.setStage(perEnergy * i, "energy " + std::to_string(i + 1) + " of " + std::to_string(n),
                     true);
    scoringData->clearInteractions();
    primaryGenerator->setEnergyAndParticles(energy, particlesPerStep);
    control.beamOn();
    const double lambda = scoringData->getMeanFreePath();
    G4cout << "\n\nmfpFinder::main: at " << energy / CLHEP::MeV << " MeV, mfp is "
           << lambda / CLHEP::mm << " mm" << std::flush;  // a long scan shows each point
    out << energy / CLHEP::MeV << "\t" << lambda / CLHEP::mm << "\n";
    file.check();
    result.x.push_back(energy / CLHEP::MeV);
    result.y.push_back(lambda / CLHEP::mm);
    result.counts.push_back(scoringData->getInteractionCount());
    result.expected.push_back(
        orvel::summedMeanFreePath(particleDefinition, targetMaterial, energy) / CLHEP::mm);
    control.report(perEnergy * (i + 1));
    if (progress != nullptr) progress->partial(result);
  }
  control.throwIfCancelled();
  runNotice = orvel::noInteractionNotice(result.x, result.counts, particlesPerStep);
  if (!runNotice.empty()) {
    G4cout << "\n\nG4Kernel::run_mfp: " << runNotice;
    result.notices.push_back(runNotice);
  }
  G4cout << "\n\nG4Kernel::run_mfp: runmode: " << runMode << G4endl << G4endl;
  file.close();
  result.file = path;
}
