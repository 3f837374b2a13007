// One event: its primary vertices (owned) and, when trajectories were stored, their container.
#pragma once

#include <memory>
#include <vector>

#include "G4PrimaryVertex.hh"
#include "G4TrajectoryContainer.hh"
#include "G4Types.hh"

class G4Event {
 public:
  explicit G4Event(G4int eventID = 0) : fEventID(eventID) {}
  ~G4Event();
  G4Event(const G4Event&) = delete;
  G4Event& operator=(const G4Event&) = delete;

  G4int GetEventID() const { return fEventID; }
  void SetEventID(G4int id) { fEventID = id; }

  // Takes ownership.
  void AddPrimaryVertex(G4PrimaryVertex* vertex);
  G4int GetNumberOfPrimaryVertex() const { return static_cast<G4int>(fVertices.size()); }
  G4PrimaryVertex* GetPrimaryVertex(G4int i = 0) const;

  // Null when no trajectory was stored.
  G4TrajectoryContainer* GetTrajectoryContainer() const { return fTrajectories; }
  // Takes ownership.
  void SetTrajectoryContainer(G4TrajectoryContainer* container);

  void SetEventAborted() { fAborted = true; }
  G4bool IsAborted() const { return fAborted; }

  // A short summary on G4cout: event number, primaries, trajectories.
  void Print() const;

 private:
  G4int fEventID;
  std::vector<G4PrimaryVertex*> fVertices;
  G4TrajectoryContainer* fTrajectories = nullptr;
  G4bool fAborted = false;
};
