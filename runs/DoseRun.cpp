// The depth-dose run: 10000 primaries in one event, their deposits binned along the beam axis.
#include <algorithm>

#include "DoseHistogram.h"
#include "G4Kernel.h"
#include "G4RunManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"
#include "OutputFile.h"
#include "PrimaryGeneratorAction.h"
#include "RunSupport.h"
#include "ScoringData.h"

void G4Kernel::run_dose() {
  runNotice.clear();
  orvel::requireCount("The number of bins", numberOfSteps, 1);
  const int n = numberOfSteps;
  G4cout << "\nG4Kernel::run_dose: entered run method in run mode " << runMode << G4endl;
  G4cout << "\n\tsteps: " << n;
  const double energy = maxEnergy;

  OutputFile file(outputFile);
  std::ofstream& out = file.stream();
  primaryGenerator->setEnergyAndParticles(energy, 10000);
  runManager->BeamOn(1);

  out << "bin\tdepth(m)\tdose(arbitrary units)";
  if (scoringData->getNumberOfDeposits() == 0) {
    runNotice = "Nothing was deposited in the target: the file holds the header alone.";
    G4cout << "\nG4Kernel::run_dose: nothing was deposited in the target";
  } else {
    const double maxZ = scoringData->getMaxDepth();
    const double w = maxZ / static_cast<double>(n);
    const std::vector<double> hist = orvel::doseHistogram(*scoringData, n, w);
    const std::size_t logged = std::min<std::size_t>(10, scoringData->getNumberOfDeposits());
    for (std::size_t j = 0; j < logged; ++j) {
      const double x = scoringData->getDepth(j);
      G4cout << "\nG4Kernel::run_dose: energy " << scoringData->getDeposit(j) / CLHEP::eV
             << "[eV] at depth " << x / CLHEP::m << "[m]" << " assigned to bin "
             << orvel::depthBin(x, w, n);
    }
    G4cout << "\nG4Kernel::run_dose: number of steps: " << n << " binsSize>: " << w / CLHEP::m
           << "[m] maxZ: " << maxZ / CLHEP::m << "[m]";
    for (int i = 0; i < n; ++i) {
      const double content = hist[static_cast<std::size_t>(i)];
      G4cout << "\nG4Kernel::run_dose: histogram bin " << i << " value= " << content / CLHEP::MeV;
      out << "\n" << i << "\t" << static_cast<double>(i) * w / CLHEP::m << "\t"
          << content / CLHEP::MeV;
    }
  }
  G4cout << "\n\nG4Kernel::run_dose(): ran with energy " << energy / CLHEP::MeV << " MeV"
         << G4endl;
  file.close();
}
