// The thin-target run: one event of the chosen number of primaries on the slab; every step of
// every track is streamed to the step table as it is taken.
#include "EventAction.h"
#include "G4EventManager.hh"
#include "G4Kernel.h"
#include "G4RunManager.hh"
#include "G4TrackingManager.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"
#include "FilePath.h"
#include "OutputFile.h"
#include "PrimaryGeneratorAction.h"
#include "RunControl.h"
#include "RunSupport.h"
#include "ScoringData.h"

namespace {

// Detaches the file from the scoring store however the event ends, so no step is written to a
// stream that is gone.
class RecordStreamGuard {
 public:
  RecordStreamGuard(ScoringData* data, std::ostream* stream) : data(data) {
    data->setRecordStream(stream);
  }
  ~RecordStreamGuard() { data->setRecordStream(nullptr); }
  RecordStreamGuard(const RecordStreamGuard&) = delete;
  RecordStreamGuard& operator=(const RecordStreamGuard&) = delete;

 private:
  ScoringData* data;
};

}  // namespace

void G4Kernel::run_thinTarget() {
  runNotice.clear();
  startResult("thinTarget");
  orvel::requireCount("The number of primaries", numberOfSteps, 0);
  G4cout << "\nG4Kernel::run_thinTarget: entered run method in run mode " << runMode << G4endl;
  G4cout << "\n\tsteps: " << numberOfSteps;
  const double energy = maxEnergy;

  const std::string path = orvel::printablePath(outputFile);

  OutputFile file(outputFile);
  coverEnergy(maxEnergy);
  // One thread: the step table is written as the steps are taken, in the order of the primaries,
  // and the track IDs of secondaries would otherwise depend on the thread count. Each primary
  // still draws from its own stream, as in the other runs.
  orvel::RunControl control(runManager, progress, 1, getRandomSeed(), "run_thinTarget", path,
                            &result);
  const bool visualize = eventAction != nullptr && eventAction->getVisualize();
  runManager->GetEventManager()->GetTrackingManager()->SetStoreTrajectory(visualize ? 1 : 0);
  // the viewer draws so many; the rest are only counted, so memory stays flat
  runManager->GetEventManager()->SetTrajectoryLimit(EventAction::kMaxTrajectories);
  std::ostream& out = file.stream();
  out << "\nTrack ID \tparent ID \tparticle name\tinteraction point\tprocess name\tDelta E\t"
         "Number of secondaries";
  primaryGenerator->setEnergyAndParticles(energy, numberOfSteps);
  scoringData->clearThinTarget();
  control.begin("primaries", numberOfSteps);
  control.setStage(0, "", true);
  try {
    RecordStreamGuard guard(scoringData, &out);
    control.beamOn();
  } catch (const ScoringData::RecordWriteFailed&) {
    file.check();  // throws the write error with the system's reason
    throw;
  }
  control.report(numberOfSteps);
  G4cout << "\n\nG4Kernel::run_thinTarget(): ran with energy " << energy / CLHEP::MeV << " MeV"
         << G4endl;
  control.throwIfCancelled();
  file.close();
  result.thin = scoringData->getThinTarget();
  result.thin.primaries = numberOfSteps;
  result.file = path;
  if (energy == 0.0 && numberOfSteps > 0) {
    runNotice = "Primaries of 0 MeV are at rest: they take no step, so the table holds the header "
                "alone.";
    G4cout << "\nG4Kernel::run_thinTarget: " << runNotice << G4endl;
    result.notices.push_back(runNotice);
  }
}
