// The track stack of an event: last in, first out. Killed tracks are not stacked.
#pragma once

#include <vector>

#include "G4Track.hh"
#include "G4Types.hh"

class G4StackManager {
 public:
  G4StackManager() { fStack.reserve(4096); }
  ~G4StackManager() { ClearStack(); }
  G4StackManager(const G4StackManager&) = delete;
  G4StackManager& operator=(const G4StackManager&) = delete;

  // Takes ownership; a track with status fStopAndKill or fKillTrackAndSecondaries is deleted.
  // Returns the number of tracks waiting.
  G4int PushOneTrack(G4Track* track);
  // Null when empty; the caller takes the track.
  G4Track* PopNextTrack();
  G4int GetNTotalTrack() const { return static_cast<G4int>(fStack.size()); }
  G4int GetNUrgentTrack() const { return GetNTotalTrack(); }
  void ClearStack();

 private:
  std::vector<G4Track*> fStack;
};
