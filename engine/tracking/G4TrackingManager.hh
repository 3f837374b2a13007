// Tracks one track from its first step to its end: user tracking actions, the stepping loop,
// the trajectory when storing is on, and the surviving secondaries handed back to the event.
#pragma once

#include "G4Track.hh"
#include "G4Types.hh"

class G4SteppingManager;
class G4UserTrackingAction;
class G4UserSteppingAction;
class G4VTrajectory;

class G4TrackingManager {
 public:
  G4TrackingManager();
  ~G4TrackingManager();
  G4TrackingManager(const G4TrackingManager&) = delete;
  G4TrackingManager& operator=(const G4TrackingManager&) = delete;

  void ProcessOneTrack(G4Track* track);
  // Surviving secondaries of the last track; the caller takes them.
  G4TrackVector* GimmeSecondaries();
  // The trajectory of the last track (null unless storing is on); the caller takes it.
  G4VTrajectory* GimmeTrajectory();

  // 0: no trajectories; any other value: store one per track.
  void SetStoreTrajectory(G4int value) { fStoreTrajectory = value; }
  G4int GetStoreTrajectory() const { return fStoreTrajectory; }

  void SetUserAction(G4UserTrackingAction* action);
  void SetUserAction(G4UserSteppingAction* action);
  G4UserTrackingAction* GetUserTrackingAction() const { return fUserTrackingAction; }
  G4UserSteppingAction* GetUserSteppingAction() const;
  G4SteppingManager* GetSteppingManager() const { return fSteppingManager; }
  G4Track* GetTrack() const { return fTrack; }
  // From a user action: the current track stops after this step, with its secondaries.
  void EventAborted();
  void SetVerboseLevel(G4int level) { fVerbose = level; }

 private:
  G4SteppingManager* fSteppingManager;
  G4UserTrackingAction* fUserTrackingAction = nullptr;
  G4Track* fTrack = nullptr;
  G4VTrajectory* fTrajectory = nullptr;
  G4int fStoreTrajectory = 0;
  G4int fVerbose = 0;
};
