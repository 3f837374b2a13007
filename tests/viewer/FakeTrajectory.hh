// A trajectory made by hand for the viewer tests: given points, charge and particle name.
#pragma once

#include "G4ThreeVector.hh"
#include "G4VTrajectory.hh"
#include "G4VTrajectoryPoint.hh"

#include <memory>
#include <vector>

namespace viewertest {

class FakePoint : public G4VTrajectoryPoint {
 public:
  explicit FakePoint(const G4ThreeVector& p) : position(p) {}
  const G4ThreeVector GetPosition() const override { return position; }

 private:
  G4ThreeVector position;
};

// Lets a test choose what the viewer code is tested on: points, charge and name. The IDs, encoding
// and momentum are fixed fillers.
class FakeTrajectory : public G4VTrajectory {
 public:
  FakeTrajectory(double charge, const G4String& name, const std::vector<G4ThreeVector>& points)
      : charge(charge), name(name) {
    // The parameter hides the member of the same name, so this-> is needed to reach the member.
    for (const G4ThreeVector& p : points) this->points.push_back(std::make_unique<FakePoint>(p));
  }
  G4int GetTrackID() const override { return 1; }
  G4int GetParentID() const override { return 0; }
  G4int GetPDGEncoding() const override { return 0; }
  G4ThreeVector GetInitialMomentum() const override { return G4ThreeVector(); }
  // The points are fixed at construction; tracking steps add nothing.
  void AppendStep(const G4Step*) override {}
  G4int GetPointEntries() const override { return static_cast<G4int>(points.size()); }
  // The trajectory keeps ownership, so the pointer is valid as long as the trajectory lives. The
  // index must lie in 0 to GetPointEntries() - 1.
  G4VTrajectoryPoint* GetPoint(G4int i) const override { return points[static_cast<size_t>(i)].get(); }
  G4double GetCharge() const override { return charge; }
  G4String GetParticleName() const override { return name; }

 private:
  double charge;
  G4String name;
  std::vector<std::unique_ptr<FakePoint>> points;
};

}  // namespace viewertest
