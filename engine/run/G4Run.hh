#pragma once

#include "G4Types.hh"

// One BeamOn: its number and how many events it processed.
class G4Run {
 public:
  explicit G4Run(G4int id = 0) : fRunID(id) {}
  virtual ~G4Run() = default;
  G4int GetRunID() const { return fRunID; }
  G4int GetNumberOfEvent() const { return fEvents; }
  G4int GetNumberOfEventToBeProcessed() const { return fEventsToBeProcessed; }
  void SetNumberOfEventToBeProcessed(G4int n) { fEventsToBeProcessed = n; }
  void CountEvent() { ++fEvents; }

 private:
  G4int fRunID;
  G4int fEvents = 0;
  G4int fEventsToBeProcessed = 0;
};
