#pragma once

#include "G4ThreeVector.hh"
#include "G4Types.hh"

class G4Event;

class G4VPrimaryGenerator {
 public:
  virtual ~G4VPrimaryGenerator() = default;
  virtual void GeneratePrimaryVertex(G4Event* event) = 0;

  const G4ThreeVector& GetParticlePosition() const { return fPosition; }
  void SetParticlePosition(const G4ThreeVector& position) { fPosition = position; }
  G4double GetParticleTime() const { return fTime; }
  void SetParticleTime(G4double time) { fTime = time; }

 protected:
  G4ThreeVector fPosition;  // [mm]
  G4double fTime = 0.0;     // [ns]
};
