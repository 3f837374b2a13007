// The cross-section "run": no event, only the physics tables of the material read at one energy.
#include "CrossSectionTable.h"
#include "G4Kernel.h"
#include "G4Material.hh"
#include "RunError.h"

void G4Kernel::run_xs() {
  runNotice.clear();
  if (particleDefinition == nullptr) {
    throw RunError(RunError::Kind::InvalidInput,
                   "no primary particle is selected; choose Proton, Electron or Neutron");
  }
  if (!(maxEnergy > 0.0)) {
    throw RunError(RunError::Kind::InvalidInput,
                   "the energy of the cross sections must be above zero");
  }
  coverEnergy(maxEnergy);
  RunResult xs;
  xs.mode = "xs";
  xs.material = targetMaterial->GetName();
  xs.particle = particleName;
  xs.xsEnergy = maxEnergy;
  xs.crossSections = orvel::computeCrossSections(particleDefinition, targetMaterial, maxEnergy);
  result = std::move(xs);
}
