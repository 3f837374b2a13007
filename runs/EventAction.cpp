#include "EventAction.h"

#include <atomic>

#include "G4Box.hh"
#include "G4Event.hh"
#include "G4EventManager.hh"
#include "G4Exception.hh"
#include "G4Polyhedron.hh"
#include "G4TrackingManager.hh"
#include "G4TrajectoryContainer.hh"
#include "G4VTrajectory.hh"
#include "G4ios.hh"

#include <algorithm>
#include <limits>

EventAction::EventAction()
    : targetWidth(0),
      targetHeight(0),
      targetThickness(0),
      visualize(false),
      viewerStatus(ViewerStatus::NotShown),
      trajectoriesShown(0),
      tracksInEvent(0) {}

EventAction::~EventAction() = default;

void EventAction::setSnapshotFile(const std::string& file) {
  viewerOptions.snapshotFile = file;
  viewerOptions.frameLimit = file.empty() ? 0 : kSnapshotFrames;
}

namespace {
std::atomic<EventAction::SceneShower> theSceneShower{nullptr};
}

void EventAction::setSceneShower(SceneShower shower) { theSceneShower = shower; }

EventAction::SceneShower EventAction::getSceneShower() { return theSceneShower; }

void EventAction::BeginOfEventAction(const G4Event*) {
  G4EventManager* eventManager = G4EventManager::GetEventManager();
  if (eventManager && eventManager->GetTrackingManager())
    eventManager->GetTrackingManager()->SetStoreTrajectory(visualize ? 1 : 0);
}

void EventAction::EndOfEventAction(const G4Event* event) {
  if (!visualize || !event) return;

  event->Print();
  // The scene holds copies, so it outlives the event and the box.
  auto scene = std::make_unique<ViewerScene>();
  tracksInEvent = 0;
  {
    G4Box target("Target", targetThickness, targetWidth, targetHeight);
    if (const G4Polyhedron* polyhedron = target.GetPolyhedron()) scene->target = *polyhedron;
  }
  scene->scale = 3 * targetThickness;
  // Without a trajectory container (no track was processed) the target is shown alone.
  if (const G4TrajectoryContainer* container = event->GetTrajectoryContainer()) {
    if (const TrajectoryVector* trajectories = container->GetVector()) {
      const int n = static_cast<int>(trajectories->size());
      // the engine keeps only what is drawn and counts the rest
      const std::size_t all = trajectories->size() + container->GetNumberNotKept();
      tracksInEvent = static_cast<long long>(all);
      scene->trajectoriesInEvent =
          static_cast<int>(std::min<std::size_t>(all, std::numeric_limits<int>::max()));
      for (int i = 0; i < std::min(n, kMaxTrajectories); ++i) {
        if (const G4VTrajectory* t = (*trajectories)[static_cast<size_t>(i)])
          scene->trajectories.push_back(std::make_unique<CopiedTrajectory>(*t));
      }
    }
  }
  trajectoriesShown = static_cast<int>(scene->trajectories.size());

  if (sceneSink) {
    sceneSink(std::move(scene));
    viewerStatus = ViewerStatus::HandedOver;
    return;
  }

  const SceneShower show = getSceneShower();
  const ViewerOutcome outcome = show != nullptr ? show(*scene, viewerOptions, viewerFactory)
                                                : ViewerOutcome::CouldNotOpen;
  if (outcome == ViewerOutcome::CouldNotOpen) {
    trajectoriesShown = 0;
    // Without a window the run still has its step table to write; say so and carry on.
    viewerStatus = ViewerStatus::CouldNotOpen;
    G4cout << "\nEventAction::EndOfEventAction: the viewer could not open a window; "
              "the run goes on without it"
           << G4endl;
    G4Exception("EventAction::EndOfEventAction", "Viewer001", JustWarning,
                show != nullptr ? "The track viewer could not open a window (is there a display?)."
                                : "This program has no track viewer.");
    return;
  }
  viewerStatus = outcome == ViewerOutcome::SnapshotWritten ? ViewerStatus::SnapshotWritten
                 : outcome == ViewerOutcome::SnapshotFailed ? ViewerStatus::SnapshotFailed
                                                            : ViewerStatus::Shown;
}
