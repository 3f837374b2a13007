// The "triton" definition, created in the particle table on first use.
#pragma once

#include "G4ParticleDefinition.hh"

class G4Triton {
 public:
  static G4ParticleDefinition* Definition();
  static G4ParticleDefinition* TritonDefinition();
  static G4ParticleDefinition* Triton();
};
