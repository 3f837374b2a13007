// Transportation alone, for every particle: tracks go straight to the next boundary and leave
// the world. For tests of the geometry and the loop.
#pragma once

#include "G4VUserPhysicsList.hh"

class G4TransportOnlyPhysics : public G4VUserPhysicsList {
 public:
  G4TransportOnlyPhysics() = default;
  void ConstructParticle() override;
  void ConstructProcess() override { AddTransportation(); }
};
