// Registers a process with a particle at the usual position in each part of the step, by its
// name and kind: transportation first, multiple scattering before ionisation, ionisation before
// bremsstrahlung, discrete interactions after them.
#pragma once

#include "G4Types.hh"

class G4VProcess;
class G4ParticleDefinition;

class G4PhysicsListHelper {
 public:
  static G4PhysicsListHelper* GetPhysicsListHelper();
  G4bool RegisterProcess(G4VProcess* process, G4ParticleDefinition* particle);

 private:
  G4PhysicsListHelper() = default;
};
