// The user event action of the thin-target run: stores trajectories during the event and shows
// the target and the event's tracks in the viewer at its end. Switched off in the other modes.
#pragma once

#include "G4UserEventAction.hh"
#include "SceneShow.h"
#include "ViewerScene.h"
#include "irrWindow.h"

#include <functional>
#include <memory>
#include <string>

class G4Event;

class EventAction : public G4UserEventAction {
 public:
  // Most trajectories handed to the viewer; beyond this the picture is only clutter.
  static constexpr int kMaxTrajectories = 99;
  // Frames drawn before a snapshot is taken, so the frame rate and caption have settled.
  static constexpr int kSnapshotFrames = 5;

  enum class ViewerStatus {
    NotShown,         // no event has ended with visualize on
    Shown,            // the viewer ran until it was closed
    CouldNotOpen,     // no window could be opened; the run went on without it
    SnapshotWritten,  // a snapshot viewer wrote its image and closed
    SnapshotFailed,   // a snapshot viewer ran but its image could not be written
    HandedOver        // the scene went to the scene sink, which shows it elsewhere
  };

  // Makes the viewer of one event; the default opens a window with the options below.
  using ViewerFactory = ::ViewerFactory;
  // Shows a scene in a viewer (showScene). Set once by a program that shows scenes: the event
  // action itself does not link the viewer, so a program without one loads no Irrlicht. Unset,
  // an event to be shown finds no viewer and the run goes on without it.
  using SceneShower = ViewerOutcome (*)(const ViewerScene&, const ViewerOptions&,
                                        const ViewerFactory&);
  static void setSceneShower(SceneShower shower);
  static SceneShower getSceneShower();
  // Takes the scene of an event instead of a viewer opened here (the window's thread shows it
  // while this one goes on). Called on the thread that ends the event.
  using SceneSink = std::function<void(std::unique_ptr<ViewerScene>)>;

  EventAction();
  ~EventAction() override;

  void BeginOfEventAction(const G4Event* event) override;
  void EndOfEventAction(const G4Event* event) override;

  void setTargetWidth(double width) { targetWidth = width; }
  void setTargetHeight(double height) { targetHeight = height; }
  void setTargetThickness(double thickness) { targetThickness = thickness; }
  void setVisualize(bool on) { visualize = on; }

  // How the viewer opens: driver, a frame limit, a snapshot file (tests, command line).
  void setViewerOptions(const ViewerOptions& options) { viewerOptions = options; }
  const ViewerOptions& getViewerOptions() const { return viewerOptions; }
  // Non-empty: after the event the viewer draws kSnapshotFrames frames, writes this image (PNG
  // by its extension) and closes by itself. Empty: the interactive window again.
  void setSnapshotFile(const std::string& file);
  void setViewerFactory(ViewerFactory factory) { viewerFactory = std::move(factory); }
  // Set: no viewer opens at the end of an event; the scene goes to the sink. Empty: the viewer
  // opens here and the event waits until it is closed.
  void setSceneSink(SceneSink sink) { sceneSink = std::move(sink); }

  bool getVisualize() const { return visualize; }
  double getTargetWidth() const { return targetWidth; }
  double getTargetHeight() const { return targetHeight; }
  double getTargetThickness() const { return targetThickness; }
  // What happened at the end of the latest event with visualize on.
  ViewerStatus getViewerStatus() const { return viewerStatus; }
  // Trajectories handed to the viewer at the end of the latest event.
  int getTrajectoriesShown() const { return trajectoriesShown; }
  // Tracks of the latest event with visualize on, shown or not ("99 of N tracks shown"): the
  // engine keeps the trajectories of the first kMaxTrajectories tracks and counts the others.
  long long getTracksInEvent() const { return tracksInEvent; }

 private:
  double targetWidth;      // [mm] half-length along y of the viewer's target box
  double targetHeight;     // [mm] half-length along z
  double targetThickness;  // [mm] half-length along x; the viewer's scale
  bool visualize;

  ViewerOptions viewerOptions;
  ViewerFactory viewerFactory;
  SceneSink sceneSink;
  ViewerStatus viewerStatus;
  int trajectoriesShown;
  long long tracksInEvent;
};
