// The "chargedgeantino": a test particle with no interactions, only transportation.
#pragma once

#include "G4ParticleDefinition.hh"

class G4ChargedGeantino {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* ChargedGeantinoDefinition();
  static G4ParticleDefinition* ChargedGeantino();
};
