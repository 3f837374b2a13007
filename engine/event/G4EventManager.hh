// Processes one event: turns its primaries into tracks (IDs 1..N in vertex order), tracks them
// and all their descendants from the LIFO stack (secondaries numbered on in the order they were
// made), collects trajectories, and calls the user event action around it all.
//
// A primary becomes a track only once the one before it has been tracked with all its
// descendants, last primary first (the order a stack holding all of them would give them out
// in), so the memory of an event does not grow with its number of primaries.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "G4Types.hh"

class G4Event;
class G4PrimaryParticle;
class G4PrimaryVertex;
class G4VTrajectory;
class G4StreamEngine;
class G4StackManager;
class G4Track;
class G4TrackingManager;
class G4UserEventAction;
class G4UserSteppingAction;
class G4UserTrackingAction;

class G4EventManager {
 public:
  // Null until the run manager exists; on a worker thread of a threaded run, the worker's.
  static G4EventManager* GetEventManager();

  G4EventManager();
  ~G4EventManager();
  G4EventManager(const G4EventManager&) = delete;
  G4EventManager& operator=(const G4EventManager&) = delete;

  void ProcessOneEvent(G4Event* event);

  // An event whose primaries several threads share out. The master fills it; each worker's
  // event manager then calls ProcessSharedEvent on its own thread.
  struct SharedEvent {
    struct Primary {
      const G4PrimaryVertex* vertex;
      G4PrimaryParticle* particle;
    };
    // The particles (with a definition) of one stored vertex, for each of its copies: primary
    // first + c * particles.size() + p is particle p of copy c.
    struct Block {
      const G4PrimaryVertex* vertex;
      std::vector<G4PrimaryParticle*> particles;
      std::size_t first;
    };
    // Lays out the primaries of source, in vertex order, without one entry per primary.
    void Fill(G4Event* source);
    std::size_t Count() const { return count; }
    // Primary i < Count(), which becomes track i + 1.
    Primary At(std::size_t i) const;

    G4Event* event = nullptr;
    std::vector<Block> blocks;
    std::size_t count = 0;
    std::uint64_t seed = 0;          // of the event; primary i draws from a stream of (seed, i)
    std::atomic<std::size_t> next{0};
    std::atomic<G4int> nextTrackID{0};  // the last ID given out
    std::atomic<G4int> outside{0};      // primaries that start outside the world
    std::atomic<std::size_t> done{0};   // primaries whose histories are complete
    std::atomic<bool> abort{false};
    std::atomic<std::size_t> notKept{0};  // trajectories beyond the workers' limit
  };
  // This thread's share: takes primaries until none is left, each tracked with all its
  // descendants, drawing from engine reseeded for it, so that a primary's history does not
  // depend on the thread or the order. Trajectories go to trajectories (the caller merges).
  void ProcessSharedEvent(SharedEvent& shared, G4StreamEngine& engine,
                          std::vector<G4VTrajectory*>& trajectories);
  // Stops the event after the current step; the stack is emptied.
  void AbortCurrentEvent();
  // At most this many trajectories are kept per event, those of the first tracks to finish; the
  // others are not made, only counted (G4TrajectoryContainer::GetNumberNotKept). 0: all kept.
  void SetTrajectoryLimit(G4int limit) { fTrajectoryLimit = limit > 0 ? limit : 0; }
  G4int GetTrajectoryLimit() const { return fTrajectoryLimit; }

  G4TrackingManager* GetTrackingManager() const { return fTrackingManager; }
  G4StackManager* GetStackManager() const { return fStackManager; }
  const G4Event* GetConstCurrentEvent() const { return fCurrentEvent; }
  G4Event* GetNonconstCurrentEvent() const { return fCurrentEvent; }

  void SetUserAction(G4UserEventAction* action);
  void SetUserAction(G4UserSteppingAction* action);
  void SetUserAction(G4UserTrackingAction* action);
  G4UserEventAction* GetUserEventAction() const { return fUserEventAction; }
  G4UserSteppingAction* GetUserSteppingAction() const;
  G4UserTrackingAction* GetUserTrackingAction() const;
  void SetVerboseLevel(G4int level) { fVerbose = level; }

 private:
  // Makes the primaries of event into tracks one at a time, each tracked to its end (with its
  // descendants) before the next is made.
  void FeedPrimaries(G4Event* event);
  // Tracks what is on the stack until it is empty; trajectories to the event, or to collect.
  void TrackStack(G4Event* event, std::vector<G4VTrajectory*>* collect,
                  std::atomic<G4int>* sharedTrackID);
  void DiscardEventState();

  static G4EventManager* fInstance;
  static thread_local G4EventManager* fWorkerInstance;  // a worker thread's own
  G4TrackingManager* fTrackingManager;
  G4StackManager* fStackManager;
  G4UserEventAction* fUserEventAction = nullptr;
  G4Event* fCurrentEvent = nullptr;
  G4Track* fCurrentTrack = nullptr;
  G4int fTrackIDCounter = 0;
  G4bool fAbort = false;
  const std::atomic<bool>* fSharedAbort = nullptr;  // of the shared event being processed
  G4int fTrajectoryLimit = 0;
  std::size_t fKept = 0;     // trajectories kept so far in this event (by this thread)
  std::size_t fNotKept = 0;  // and not kept
  G4int fVerbose = 0;
};
