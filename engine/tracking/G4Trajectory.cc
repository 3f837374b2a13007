#include "G4Trajectory.hh"

#include <ostream>

#include "G4ParticleDefinition.hh"
#include "G4Step.hh"
#include "G4SystemOfUnits.hh"
#include "G4Track.hh"

G4Trajectory::G4Trajectory(const G4Track* track)
    : fTrackID(track->GetTrackID()),
      fParentID(track->GetParentID()),
      fParticleName(track->GetDefinition()->GetParticleName()),
      fCharge(track->GetDefinition()->GetPDGCharge() / eplus),
      fPDGEncoding(track->GetDefinition()->GetPDGEncoding()),
      fInitialMomentum(track->GetMomentum()) {
  fPoints.reserve(16);
  fPoints.emplace_back(track->GetPosition());
}

void G4Trajectory::AppendStep(const G4Step* step) {
  fPoints.emplace_back(step->GetPostStepPoint()->GetPosition());
}

void G4VTrajectory::ShowTrajectory(std::ostream& out) const {
  out << "Trajectory of track " << GetTrackID() << " (" << GetParticleName() << ", parent "
      << GetParentID() << "), " << GetPointEntries() << " points\n";
}
