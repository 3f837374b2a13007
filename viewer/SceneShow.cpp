// Kept apart from the scene's own code: what the scene needs links without Irrlicht, this does not.
#include "SceneShow.h"

#include "irrWindow.h"

void loadScene(irrWindow& window, const ViewerScene& scene) {
  // An empty polyhedron leaves the placeholder: a mesh needs at least one vertex.
  if (scene.target.GetNoVertices() > 0) window.setTargetSolid(&scene.target);
  window.setScale(scene.scale);
  for (const std::unique_ptr<CopiedTrajectory>& trajectory : scene.trajectories)
    window.addTrajectory(trajectory.get());
  window.setTrajectoriesInEvent(scene.trajectoriesInEvent);
}

ViewerOutcome showScene(const ViewerScene& scene, const ViewerOptions& options,
                        const ViewerFactory& factory) {
  std::unique_ptr<irrWindow> viewer =
      factory ? factory(options) : std::make_unique<irrWindow>(options);
  if (!viewer || !viewer->isOpen()) return ViewerOutcome::CouldNotOpen;
  loadScene(*viewer, scene);
  viewer->startIrrlicht();
  if (options.frameLimit > 0 && !options.snapshotFile.empty()) {
    return viewer->isSnapshotWritten() ? ViewerOutcome::SnapshotWritten
                                       : ViewerOutcome::SnapshotFailed;
  }
  return ViewerOutcome::Shown;
}
