// What the viewer shows of one event, held by value: the target's polyhedron and copies of the
// trajectories. The event and its solids may be gone, and the thread that made the copies may
// still be working, when a viewer on another thread draws it.
#pragma once

#include "G4ThreeVector.hh"
#include "G4VTrajectory.hh"
#include "G4VTrajectoryPoint.hh"
#include "HepPolyhedron.hh"

#include <memory>
#include <string>
#include <vector>

class irrWindow;

// A point of a copied trajectory: its position only, all the viewer reads.
class CopiedTrajectoryPoint : public G4VTrajectoryPoint {
 public:
  explicit CopiedTrajectoryPoint(const G4ThreeVector& position) : position(position) {}
  const G4ThreeVector GetPosition() const override { return position; }

 private:
  G4ThreeVector position;  // [mm]
};

// A trajectory copied out of an event: identity, charge, name and point positions.
class CopiedTrajectory : public G4VTrajectory {
 public:
  explicit CopiedTrajectory(const G4VTrajectory& from);

  G4int GetTrackID() const override { return trackID; }
  G4int GetParentID() const override { return parentID; }
  G4String GetParticleName() const override { return particleName; }
  G4double GetCharge() const override { return charge; }
  G4int GetPDGEncoding() const override { return pdgEncoding; }
  G4ThreeVector GetInitialMomentum() const override { return initialMomentum; }
  G4int GetPointEntries() const override { return static_cast<G4int>(points.size()); }
  G4VTrajectoryPoint* GetPoint(G4int i) const override;
  // A copy records no further steps.
  void AppendStep(const G4Step*) override {}

 private:
  G4int trackID;
  G4int parentID;
  G4String particleName;
  G4double charge;  // [eplus]
  G4int pdgEncoding;
  G4ThreeVector initialMomentum;
  std::vector<std::unique_ptr<CopiedTrajectoryPoint>> points;
};

struct ViewerScene {
  HepPolyhedron target;  // [mm] the target solid, centred on the origin
  double scale = 0;      // [mm] the viewer's scale (smallest first camera distance)
  std::vector<std::unique_ptr<CopiedTrajectory>> trajectories;  // those to draw, in event order
  int trajectoriesInEvent = 0;                                  // all the event had, drawn or not
};
