/*
 * Builds a particle's state from a direction and energy or from a momentum, derives its speed, and
 * takes storage from a per-thread pool.
 */
#include "G4DynamicParticle.hh"

#include "G4Pool.hh"

G4DynamicParticle::G4DynamicParticle(const G4ParticleDefinition* definition,
                                     const G4ThreeVector& direction, G4double kineticEnergy)
    : fDefinition(definition), fKineticEnergy(kineticEnergy), fDirection(direction.unit()) {}

G4DynamicParticle::G4DynamicParticle(const G4ParticleDefinition* definition,
                                     const G4ThreeVector& momentum)
    : fDefinition(definition) {
  const G4double p = momentum.mag();
  const G4double m = GetMass();
  // Kinetic energy is total energy less mass: p = 3 and m = 4 give 5 - 4 = 1.
  fKineticEnergy = std::sqrt(p * p + m * m) - m;
  // At zero momentum the default +z direction stays, avoiding a division by zero.
  if (p > 0.0) fDirection = momentum / p;
}

G4double G4DynamicParticle::GetBeta() const {
  const G4double m = GetMass();
  // Massless particles move at c; returning here also avoids 0/0 at zero energy.
  if (m <= 0.0) return 1.0;
  const G4double e = fKineticEnergy + m;
  return std::sqrt(fKineticEnergy * (fKineticEnergy + 2.0 * m)) / e;
}

void* G4DynamicParticle::operator new(std::size_t size) {
  // A derived class of another size cannot use the fixed-size slots; delete repeats this test.
  if (size != sizeof(G4DynamicParticle)) return ::operator new(size);
  return G4PoolOf<G4DynamicParticle>().Allocate();
}

void G4DynamicParticle::operator delete(void* pointer, std::size_t size) {
  if (size != sizeof(G4DynamicParticle)) {
    ::operator delete(pointer);
    return;
  }
  G4PoolOf<G4DynamicParticle>().Free(pointer);
}
