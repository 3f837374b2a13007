// The "neutron" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Neutron {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* NeutronDefinition();
  static G4ParticleDefinition* Neutron();
};
