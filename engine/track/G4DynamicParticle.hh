// The dynamic state of a particle: its definition, kinetic energy and direction of motion.
// Pooled: new and delete reuse freed storage.
#pragma once

#include <cmath>
#include <cstddef>

#include "G4ParticleDefinition.hh"
#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4PrimaryParticle;

// The definition and primary pointers are borrowed: nothing here deletes them, and a copy shares
// them.
class G4DynamicParticle {
 public:
  G4DynamicParticle() = default;
  G4DynamicParticle(const G4ParticleDefinition* definition, const G4ThreeVector& direction,
                    G4double kineticEnergy);
  // From a momentum vector [MeV/c].
  G4DynamicParticle(const G4ParticleDefinition* definition, const G4ThreeVector& momentum);

  const G4ParticleDefinition* GetParticleDefinition() const { return fDefinition; }
  G4ParticleDefinition* GetDefinition() const {
    return const_cast<G4ParticleDefinition*>(fDefinition);
  }
  // Kinetic energy and direction are kept, while mass, charge, total energy and momentum follow
  // the new definition.
  void SetDefinition(const G4ParticleDefinition* definition) { fDefinition = definition; }

  G4double GetKineticEnergy() const { return fKineticEnergy; }
  // Zero or negative energy gives a huge negative number instead of an infinity or NaN.
  G4double GetLogKineticEnergy() const {
    return fKineticEnergy > 0.0 ? std::log(fKineticEnergy) : -1.0e30;
  }
  // Not range-checked; keep it non-negative, since the momentum takes a square root of it.
  void SetKineticEnergy(G4double energy) { fKineticEnergy = energy; }
  const G4ThreeVector& GetMomentumDirection() const { return fDirection; }
  // Stored as given, not normalised as in the constructor, so pass a unit vector: GetMomentum
  // scales it directly.
  void SetMomentumDirection(const G4ThreeVector& direction) { fDirection = direction; }

  // Without a definition, the particle counts as massless and neutral.
  G4double GetMass() const { return fDefinition ? fDefinition->GetPDGMass() : 0.0; }
  G4double GetCharge() const { return fDefinition ? fDefinition->GetPDGCharge() : 0.0; }
  G4double GetTotalEnergy() const { return fKineticEnergy + GetMass(); }
  // This form avoids subtracting two nearly equal squares at low energy. Kinetic energy 1 and mass
  // 4 give sqrt(1 * 9) = 3.
  G4double GetTotalMomentum() const {
    return std::sqrt(fKineticEnergy * (fKineticEnergy + 2.0 * GetMass()));
  }
  G4ThreeVector GetMomentum() const { return GetTotalMomentum() * fDirection; }
  // v/c
  G4double GetBeta() const;

  const G4PrimaryParticle* GetPrimaryParticle() const { return fPrimary; }
  void SetPrimaryParticle(const G4PrimaryParticle* primary) { fPrimary = primary; }

  // The sized delete must match this new, because the size decides between pool and heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer, std::size_t size);

 private:
  const G4ParticleDefinition* fDefinition = nullptr;
  G4double fKineticEnergy = 0.0;  // [MeV]
  // Starts as a unit vector, so the direction is valid before any is set.
  G4ThreeVector fDirection{0.0, 0.0, 1.0};
  const G4PrimaryParticle* fPrimary = nullptr;
};
