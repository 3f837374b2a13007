// Makes the user actions. Build() makes the actions of one thread that tracks particles: the
// master's in a run on one thread, each worker's in a threaded run (SetNumberOfThreads), where
// it is called on the worker's own thread at the start of every run. BuildForMaster() makes
// the master's actions of a threaded run, once.
//
// In a threaded run the master makes each event (its primary generator) and sees the run and
// each whole event (its run and event actions); a worker's stepping and tracking actions see
// the tracks that worker follows, its event action the worker's share of each event, and its
// run action the worker's share of the run: EndOfRunAction is the place to merge the
// worker's results, under a lock of the user's; it comes before the master's. A primary
// generator made in Build() is not used by a worker. The engine deletes the actions a worker
// made when that worker ends.
#pragma once

class G4VUserPrimaryGeneratorAction;
class G4UserRunAction;
class G4UserEventAction;
class G4UserTrackingAction;
class G4UserSteppingAction;

class G4VUserActionInitialization {
 public:
  virtual ~G4VUserActionInitialization() = default;
  virtual void Build() const = 0;
  virtual void BuildForMaster() const {}

 protected:
  // To the thread being built: the master's run manager, or the worker.
  void SetUserAction(G4VUserPrimaryGeneratorAction* action) const;
  void SetUserAction(G4UserRunAction* action) const;
  void SetUserAction(G4UserEventAction* action) const;
  void SetUserAction(G4UserTrackingAction* action) const;
  void SetUserAction(G4UserSteppingAction* action) const;
};
