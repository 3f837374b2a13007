/*
 * Handles a track's lifetime and the lookups that need full volume types. The constructor takes
 * over the dynamic particle and records the starting state as the vertex, and the destructor
 * deletes the particle. Materials and couples are read through the current or next volume at each
 * call, with null for no volume.
 */
#include "G4Track.hh"

#include "G4LogicalVolume.hh"
#include "G4PhysicalConstants.hh"
#include "G4Pool.hh"
#include "G4VPhysicalVolume.hh"

G4Track::G4Track(G4DynamicParticle* particle, G4double globalTime, const G4ThreeVector& position)
    : fParticle(particle), fPosition(position), fGlobalTime(globalTime) {
  fVertexPosition = position;
  // Without a particle the vertex direction and energy keep their defaults.
  if (particle != nullptr) {
    fVertexDirection = particle->GetMomentumDirection();
    fVertexKineticEnergy = particle->GetKineticEnergy();
  }
}

G4Track::~G4Track() { delete fParticle; }

G4double G4Track::GetVelocity() const { return fParticle->GetBeta() * c_light; }

G4Material* G4Track::GetMaterial() const {
  return fVolume ? fVolume->GetLogicalVolume()->GetMaterial() : nullptr;
}

G4Material* G4Track::GetNextMaterial() const {
  return fNextVolume ? fNextVolume->GetLogicalVolume()->GetMaterial() : nullptr;
}

const G4MaterialCutsCouple* G4Track::GetMaterialCutsCouple() const {
  return fVolume ? fVolume->GetLogicalVolume()->GetMaterialCutsCouple() : nullptr;
}

const G4MaterialCutsCouple* G4Track::GetNextMaterialCutsCouple() const {
  return fNextVolume ? fNextVolume->GetLogicalVolume()->GetMaterialCutsCouple() : nullptr;
}

void* G4Track::operator new(std::size_t size) {
  // The pool's blocks fit exactly one G4Track, so an object of another size goes to the global
  // allocator. operator delete makes the same test, so that a block returns to where it came from.
  if (size != sizeof(G4Track)) return ::operator new(size);
  return G4PoolOf<G4Track>().Allocate();
}

void G4Track::operator delete(void* pointer, std::size_t size) {
  if (size != sizeof(G4Track)) {
    ::operator delete(pointer);
    return;
  }
  G4PoolOf<G4Track>().Free(pointer);
}
