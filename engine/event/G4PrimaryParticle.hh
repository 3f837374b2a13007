// A primary particle of a vertex: its definition, kinetic energy and direction.
#pragma once

#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4ParticleDefinition;

class G4PrimaryParticle {
 public:
  explicit G4PrimaryParticle(const G4ParticleDefinition* definition = nullptr);
  // From a momentum [MeV/c].
  G4PrimaryParticle(const G4ParticleDefinition* definition, G4double px, G4double py,
                    G4double pz);

  const G4ParticleDefinition* GetParticleDefinition() const { return fDefinition; }
  const G4ParticleDefinition* GetG4code() const { return fDefinition; }
  void SetParticleDefinition(const G4ParticleDefinition* definition);
  G4int GetPDGcode() const;

  G4double GetKineticEnergy() const { return fKineticEnergy; }
  void SetKineticEnergy(G4double energy) { fKineticEnergy = energy; }
  const G4ThreeVector& GetMomentumDirection() const { return fDirection; }
  void SetMomentumDirection(const G4ThreeVector& direction) { fDirection = direction.unit(); }
  G4double GetMass() const;
  G4double GetCharge() const { return fCharge; }
  void SetCharge(G4double charge) { fCharge = charge; }
  G4double GetTotalEnergy() const { return fKineticEnergy + GetMass(); }
  G4double GetTotalMomentum() const;
  G4ThreeVector GetMomentum() const { return GetTotalMomentum() * fDirection; }
  void SetMomentum(G4double px, G4double py, G4double pz);
  G4double GetWeight() const { return fWeight; }
  void SetWeight(G4double weight) { fWeight = weight; }

  // Track ID given to this primary when it became a track.
  G4int GetTrackID() const { return fTrackID; }
  void SetTrackID(G4int id) { fTrackID = id; }

  void Print() const;

 private:
  const G4ParticleDefinition* fDefinition;
  G4double fKineticEnergy = 0.0;  // [MeV]
  G4ThreeVector fDirection{0.0, 0.0, 1.0};
  G4double fCharge = 0.0;
  G4double fWeight = 1.0;
  G4int fTrackID = -1;
};
