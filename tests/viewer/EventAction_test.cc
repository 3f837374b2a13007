// The event action with hand-made trajectories; the viewer it opens runs on the null driver for
// one frame, so no display is needed.
#include "EventAction.h"

#include "FakeTrajectory.hh"
#include "G4Event.hh"
#include "G4EventManager.hh"
#include "G4TrackingManager.hh"
#include "GNode.h"
#include "G4TrajectoryContainer.hh"
#include "ViewerTestSupport.hh"

#include <gtest/gtest.h>

#include <memory>

namespace {

using viewertest::CountOf;
using viewertest::FakeTrajectory;

// The log line printed for a trajectory handed to the viewer; counting it gives the number handed
// over, independently of the action's own counter.
const char* const kChargeLine = "irrWindow::startIrrlicht:charge: ";

// The frame limit ends the viewer loop by itself, as there is no user to close a window.
ViewerOptions NullViewer() {
  ViewerOptions options;
  options.driverType = irr::video::EDT_NULL;
  options.frameLimit = 1;
  return options;
}

// An event whose container holds n straight trajectories of alternating charge.
std::unique_ptr<G4Event> EventWith(int n) {
  // The event owns its container and the container its trajectories, so destroying the event frees
  // them all. Trajectory i runs along x from -10 to 10 at y = i, which lets a test recognise it by
  // position; even ones are protons, odd ones electrons.
  auto event = std::make_unique<G4Event>(0);
  auto* container = new G4TrajectoryContainer;
  for (int i = 0; i < n; ++i)
    container->push_back(new FakeTrajectory(i % 2 ? -1 : 1, i % 2 ? "e-" : "proton",
                                            {{-10, double(i), 0}, {10, double(i), 0}}));
  event->SetTrajectoryContainer(container);
  return event;
}

// The event manager exists once a run manager does; make one when no test has.
G4EventManager* EventManager() {
  // Geant4 accepts a single event manager per process, and its constructor registers the object
  // that GetEventManager returns. So an existing one is reused, and the static keeps a new one
  // from being made twice.
  if (!G4EventManager::GetEventManager()) {
    static G4EventManager* made = new G4EventManager;  // lives as long as the process
    (void)made;
  }
  return G4EventManager::GetEventManager();
}

// Gives the action a target with half-lengths 5, 30 and 20 mm and the null viewer. The scene
// shower is static, hence shared by all actions in the process; the other settings belong to this
// action. A test wanting different viewer options must set them after this call.
EventAction* ThinTargetAction(EventAction& action) {
  EventAction::setSceneShower(&showScene);
  action.setVisualize(true);
  action.setTargetHeight(20);
  action.setTargetWidth(30);
  action.setTargetThickness(5);
  action.setViewerOptions(NullViewer());
  return &action;
}

TEST(EventAction, HandsOverEveryTrajectoryUpToNinetyNine) {
  struct Case {
    int trajectories, shown;
  };
  // 99 and 100 sit on either side of the cap: the hundredth trajectory is dropped, and 150 still
  // gives 99.
  for (const Case c : {Case{1, 1}, Case{2, 2}, Case{99, 99}, Case{100, 99}, Case{150, 99}}) {
    EventAction action;
    ThinTargetAction(action);
    std::unique_ptr<G4Event> event = EventWith(c.trajectories);
    viewertest::CoutCapture log;
    action.EndOfEventAction(event.get());
    EXPECT_EQ(CountOf(log.text(), kChargeLine), c.shown) << c.trajectories;
    EXPECT_EQ(action.getTrajectoriesShown(), c.shown) << c.trajectories;
    EXPECT_EQ(action.getViewerStatus(), EventAction::ViewerStatus::Shown);
  }
}

// The scale is three thicknesses, 3 * 5 = 15 mm, and the farthest distance must come to at least
// 15 * 15 = 225.
TEST(EventAction, OpensTheViewerOnTheTargetBoxAtThreeThicknesses) {
  EventAction action;
  ThinTargetAction(action);
  double maxDistance = 0;
  irr::core::aabbox3df target;
  int built = 0;
  action.setViewerFactory([&](const ViewerOptions& options) {
    ViewerOptions withProbe = options;
    // The window is handed over to the action, so the test copies what it needs from inside a
    // frame, while the window surely exists. The captured locals outlive the call that runs the
    // loop.
    withProbe.onFrame = [&](irrWindow& w, int) {
      maxDistance = w.getMaxDistance();
      target = w.getTargetNode()->getBoundingBox();
    };
    ++built;
    return std::make_unique<irrWindow>(withProbe);
  });
  std::unique_ptr<G4Event> event = EventWith(3);
  viewertest::CoutCapture log;
  action.EndOfEventAction(event.get());
  EXPECT_EQ(built, 1);
  // The first view backs off to frame the box, never closer than the scale (15 mm).
  EXPECT_GE(maxDistance, 15 * 15);
  // Half-lengths: thickness along x, width along y, height along z.
  EXPECT_EQ(target.MinEdge, irr::core::vector3df(-5, -30, -20));
  EXPECT_EQ(target.MaxEdge, irr::core::vector3df(5, 30, 20));
}

// With a sink the event opens no viewer: the scene goes out with copies that outlive the event.
TEST(EventAction, SinkTakesTheSceneWithCopiesInsteadOfAViewer) {
  EventAction action;
  ThinTargetAction(action);
  int built = 0;
  // With a sink set this factory must stay unused; the counter proves it.
  action.setViewerFactory([&](const ViewerOptions& options) {
    ++built;
    return std::make_unique<irrWindow>(options);
  });
  std::unique_ptr<ViewerScene> scene;
  action.setSceneSink([&](std::unique_ptr<ViewerScene> s) { scene = std::move(s); });
  // More than the cap of 99, so that the event's total and the number of copies differ.
  std::unique_ptr<G4Event> event = EventWith(120);
  viewertest::CoutCapture log;
  action.EndOfEventAction(event.get());
  // The event goes before the scene is inspected: a scene that still pointed at the event's
  // trajectories would now hold dangling pointers.
  event.reset();

  EXPECT_EQ(built, 0);
  EXPECT_EQ(CountOf(log.text(), kChargeLine), 0);
  EXPECT_EQ(action.getViewerStatus(), EventAction::ViewerStatus::HandedOver);
  ASSERT_TRUE(scene);
  EXPECT_DOUBLE_EQ(scene->scale, 15);
  EXPECT_EQ(scene->target.GetNoVertices(), 8);
  // Polyhedron vertices are numbered from 1; the first has x = -5, minus the half-thickness.
  EXPECT_EQ(scene->target.GetVertex(1).x(), -5);
  // The total reports all 120 even though the list below stops at 99.
  EXPECT_EQ(scene->trajectoriesInEvent, 120);
  ASSERT_EQ(scene->trajectories.size(), 99u);
  EXPECT_EQ(action.getTrajectoriesShown(), 99);
  // Index 1 is odd, so this copy must be an electron with charge -1, lying at y = 1.
  const CopiedTrajectory& second = *scene->trajectories[1];
  EXPECT_EQ(second.GetCharge(), -1);
  EXPECT_EQ(second.GetParticleName(), "e-");
  ASSERT_EQ(second.GetPointEntries(), 2);
  EXPECT_EQ(second.GetPoint(1)->GetPosition(), G4ThreeVector(10, 1, 0));
  // Two points have indices 0 and 1; a copy answers null for the index just past them.
  EXPECT_EQ(second.GetPoint(2), nullptr);
}

TEST(EventAction, AnEventWithoutTrajectoriesShowsTheTargetAlone) {
  EventAction action;
  ThinTargetAction(action);
  int built = 0;
  action.setViewerFactory([&](const ViewerOptions& options) {
    ++built;
    return std::make_unique<irrWindow>(options);
  });
  G4Event event(4);  // no container at all
  viewertest::CoutCapture log;
  action.EndOfEventAction(&event);
  // A missing container counts as no trajectories, not as a reason to skip the viewer.
  EXPECT_EQ(built, 1);
  EXPECT_EQ(action.getViewerStatus(), EventAction::ViewerStatus::Shown);
  EXPECT_EQ(action.getTrajectoriesShown(), 0);
  EXPECT_EQ(CountOf(log.text(), kChargeLine), 0);
}

TEST(EventAction, SwitchedOffItStoresNothingPrintsNothingAndOpensNothing) {
  EventAction action;
  ThinTargetAction(action);
  int built = 0;
  action.setViewerFactory([&](const ViewerOptions& options) {
    ++built;
    return std::make_unique<irrWindow>(options);
  });
  // The store flag is read from the tracking manager, which belongs to the event manager, so that
  // has to exist before the action runs.
  ASSERT_NE(EventManager(), nullptr);
  G4TrackingManager* tracking = EventManager()->GetTrackingManager();
  ASSERT_NE(tracking, nullptr);
  // Two trajectories, so that the silence checked below comes from the switch and not from an
  // empty event.
  std::unique_ptr<G4Event> event = EventWith(2);

  action.BeginOfEventAction(event.get());
  // Storing must be on first; otherwise the 0 expected after switching off could be just the
  // initial value.
  EXPECT_EQ(tracking->GetStoreTrajectory(), 1);

  // What a later run of another mode does to the registered action.
  action.setVisualize(false);
  action.BeginOfEventAction(event.get());
  // Switching off takes effect at the beginning of an event: the action clears the flag it set
  // earlier instead of merely leaving it alone.
  EXPECT_EQ(tracking->GetStoreTrajectory(), 0);
  viewertest::CoutCapture log;
  action.EndOfEventAction(event.get());
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(built, 0);
  EXPECT_EQ(action.getViewerStatus(), EventAction::ViewerStatus::NotShown);
}

TEST(EventAction, WithoutAWindowItSaysSoAndTheRunGoesOn) {
  EventAction action;
  ThinTargetAction(action);
  // Replaces the null driver options set by the helper, so the order of these two calls matters.
  action.setViewerOptions(ViewerOptions());  // the interactive window, which cannot open here
  std::unique_ptr<G4Event> event = EventWith(2);
  // Stays in scope across the call below, which is where the window would be opened.
  viewertest::NoDisplay noDisplay;
  viewertest::CoutCapture log;
  action.EndOfEventAction(event.get());
  EXPECT_EQ(action.getViewerStatus(), EventAction::ViewerStatus::CouldNotOpen);
  EXPECT_NE(log.text().find("\nEventAction::EndOfEventAction: the viewer could not open"),
            std::string::npos);
  // The event holds two trajectories, yet neither is logged: the failure comes before they are
  // handed over.
  EXPECT_EQ(CountOf(log.text(), kChargeLine), 0);
}

TEST(EventAction, SnapshotFileLimitsTheLoop) {
  EventAction action;
  action.setSnapshotFile("view.png");
  EXPECT_EQ(action.getViewerOptions().frameLimit, EventAction::kSnapshotFrames);
  EXPECT_EQ(action.getViewerOptions().snapshotFile, "view.png");
  // An empty name must also undo the frame limit, or a later viewer without a snapshot would still
  // stop after kSnapshotFrames.
  action.setSnapshotFile("");
  EXPECT_EQ(action.getViewerOptions().frameLimit, 0);
}

}  // namespace
