// A point and time where primaries start; owns its primary particles.
#pragma once

#include <memory>
#include <vector>

#include "G4PrimaryParticle.hh"
#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4PrimaryVertex {
 public:
  G4PrimaryVertex(const G4ThreeVector& position = G4ThreeVector(), G4double time = 0.0)
      : fPosition(position), fTime(time) {}
  G4PrimaryVertex(G4double x0, G4double y0, G4double z0, G4double t0)
      : fPosition(x0, y0, z0), fTime(t0) {}

  const G4ThreeVector& GetPosition() const { return fPosition; }
  void SetPosition(G4double x, G4double y, G4double z) { fPosition.set(x, y, z); }
  G4double GetX0() const { return fPosition.x(); }
  G4double GetY0() const { return fPosition.y(); }
  G4double GetZ0() const { return fPosition.z(); }
  G4double GetT0() const { return fTime; }
  void SetT0(G4double time) { fTime = time; }

  // Takes ownership.
  void SetPrimary(G4PrimaryParticle* particle);
  G4int GetNumberOfParticle() const { return static_cast<G4int>(fParticles.size()); }
  G4PrimaryParticle* GetPrimary(G4int i = 0) const;
  void Print() const;

 private:
  G4ThreeVector fPosition;  // [mm]
  G4double fTime;           // [ns]
  std::vector<std::unique_ptr<G4PrimaryParticle>> fParticles;
};
