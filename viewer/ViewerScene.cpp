#include "ViewerScene.h"

CopiedTrajectory::CopiedTrajectory(const G4VTrajectory& from)
    : trackID(from.GetTrackID()),
      parentID(from.GetParentID()),
      particleName(from.GetParticleName()),
      charge(from.GetCharge()),
      pdgEncoding(from.GetPDGEncoding()),
      initialMomentum(from.GetInitialMomentum()) {
  const G4int n = from.GetPointEntries();
  points.reserve(n > 0 ? static_cast<size_t>(n) : 0);
  for (G4int i = 0; i < n; ++i) {
    const G4VTrajectoryPoint* point = from.GetPoint(i);
    if (point) points.push_back(std::make_unique<CopiedTrajectoryPoint>(point->GetPosition()));
  }
}

G4VTrajectoryPoint* CopiedTrajectory::GetPoint(G4int i) const {
  if (i < 0 || static_cast<size_t>(i) >= points.size()) return nullptr;
  return points[static_cast<size_t>(i)].get();
}
