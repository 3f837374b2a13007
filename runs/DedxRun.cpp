// The stopping-power run: the unrestricted total mass stopping power on a linear energy grid.
#include <algorithm>
#include <cfloat>

#include "G4EmCalculator.hh"
#include "G4Kernel.h"
#include "G4Material.hh"
#include "G4ParticleDefinition.hh"
#include "G4RunManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"
#include "FilePath.h"
#include "OutputFile.h"
#include "PrimaryGeneratorAction.h"
#include "RunControl.h"
#include "RunError.h"
#include "RunProgress.h"
#include "RunSupport.h"

void G4Kernel::run_dedx() {
  runMode = "dedx";
  runNotice.clear();
  startResult("dedx");
  orvel::requireCount("The number of energies", numberOfSteps, 1);
  // An unknown particle name selects no definition: there is nothing to compute for.
  if (particleDefinition == nullptr) {
    throw RunError(RunError::Kind::InvalidInput,
                   "no primary particle is selected; choose Proton, Electron or Neutron");
  }
  const std::vector<double> grid =
      orvel::energyGrid(minEnergy, maxEnergy, numberOfSteps, logarithmicSpacing);
  const std::string path = orvel::printablePath(outputFile);
  result.xName = "Energy";
  result.xUnit = "MeV";
  result.yName = "dE/dX";
  result.yUnit = "MeV cm2/g";

  OutputFile file(outputFile);
  coverEnergy(*std::max_element(grid.begin(), grid.end()));
  // The events do not reach the table: they run on this thread, without the cost of handing
  // every one of them to workers.
  orvel::RunControl control(runManager, progress, 1, getRandomSeed(), "run_dedx", path, &result,
                            true);
  std::ostream& out = file.stream();
  G4EmCalculator calculator;
  out << "Energy [MeV]\tdE/dX [MeV cm2/g]\n";
  const int n = static_cast<int>(grid.size());
  control.begin("energies", n);
  for (int i = 0; i < n; ++i) {
    const double energy = grid[static_cast<std::size_t>(i)];
    control.setStage(i, "energy " + std::to_string(i + 1) + " of " + std::to_string(n), false);
    primaryGenerator->setEnergyAndParticles(energy, 100);
    control.beamOn();
    G4cout << "\nG4Kernel::run_dedx: energy: " << energy / CLHEP::MeV << " part "
           << particleDefinition->GetParticleName() << std::flush;
    const double dedx =
        calculator.ComputeTotalDEDX(energy, particleDefinition, targetMaterial, DBL_MAX);
    const double massStopping =
        (dedx * CLHEP::g) / (CLHEP::MeV * CLHEP::cm2 * targetMaterial->GetDensity());
    out << energy / CLHEP::MeV << "\t" << massStopping << "\n";
    file.check();
    result.x.push_back(energy / CLHEP::MeV);
    result.y.push_back(massStopping);
    control.report(i + 1);
    if (progress != nullptr) progress->partial(result);
  }
  control.throwIfCancelled();
  G4cout << "\nRun complete..." << G4endl;
  file.close();
  result.file = path;
}
