#pragma once

class G4Track;
class G4TrackingManager;

// Called before the first and after the last step of every track.
class G4UserTrackingAction {
 public:
  virtual ~G4UserTrackingAction() = default;
  virtual void PreUserTrackingAction(const G4Track*) {}
  virtual void PostUserTrackingAction(const G4Track*) {}
  void SetTrackingManagerPointer(G4TrackingManager* manager) { fpTrackingManager = manager; }

 protected:
  G4TrackingManager* fpTrackingManager = nullptr;
};
