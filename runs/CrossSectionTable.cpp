#include "CrossSectionTable.h"

#include <string>

#include "G4Material.hh"
#include "G4MaterialCutsCouple.hh"
#include "G4ParticleDefinition.hh"
#include "G4ProcessManager.hh"
#include "G4ProcessVector.hh"
#include "G4ProductionCutsTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4VProcess.hh"
#include "RunError.h"

namespace orvel {

namespace {

// The toolkit's subtype number of multiple scattering.
constexpr int kMultipleScatteringSubType = 10;

// Multiple scattering acts after every step but is no interaction a particle "has": its
// deflection is spread over the whole path. Transportation is no physics at all, nor is a general
// process (the neutrons' time cut).
bool isDiscreteInteraction(const G4VProcess* process) {
  return process->GetProcessType() != fTransportation &&
         process->GetProcessType() != fGeneral && process->isPostStepDoItIsEnabled() &&
         process->GetProcessSubType() != kMultipleScatteringSubType &&
         process->GetProcessName() != "msc";
}

}  // namespace

std::vector<ProcessCrossSection> computeCrossSections(const G4ParticleDefinition* particle,
                                                      const G4Material* material,
                                                      double kineticEnergy) {
  const G4MaterialCutsCouple* couple =
      material != nullptr
          ? G4ProductionCutsTable::GetProductionCutsTable()->GetMaterialCutsCouple(material)
          : nullptr;
  G4ProcessManager* manager = particle != nullptr ? particle->GetProcessManager() : nullptr;
  if (couple == nullptr || manager == nullptr) {
    throw RunError(RunError::Kind::InvalidInput,
                   "no physics tables for this particle and material; initialise the kernel first");
  }
  // Atoms per volume of the whole material: for a compound the per-atom figure is the average
  // over its atoms.
  const double atoms = material->GetTotNbOfAtomsPerVolume();
  auto row = [atoms](const std::string& name, double sigma) {
    ProcessCrossSection p;
    p.process = name;
    p.perVolume = sigma * CLHEP::cm;
    p.perAtom = atoms > 0.0 ? sigma / atoms / CLHEP::barn : 0.0;
    p.meanFreePath = 1.0 / sigma / CLHEP::cm;
    return p;
  };
  std::vector<ProcessCrossSection> rows;
  double total = 0.0;
  const G4ProcessVector* processes = manager->GetProcessList();
  for (std::size_t i = 0; i < processes->size(); ++i) {
    const G4VProcess* process = (*processes)[i];
    if (!isDiscreteInteraction(process)) continue;
    const double sigma =
        const_cast<G4VProcess*>(process)->GetCrossSectionPerVolume(kineticEnergy, couple);
    total += sigma;
    rows.push_back(row(process->GetProcessName(), sigma));
  }
  rows.push_back(row("total", total));
  return rows;
}

double summedMeanFreePath(const G4ParticleDefinition* particle, const G4Material* material,
                          double kineticEnergy) {
  const std::vector<ProcessCrossSection> rows =
      computeCrossSections(particle, material, kineticEnergy);
  return rows.back().meanFreePath * CLHEP::cm;
}

void writeCrossSectionTable(std::ostream& out, const G4ParticleDefinition* particle,
                            const G4Material* material, double kineticEnergy) {
  const std::vector<ProcessCrossSection> rows =
      computeCrossSections(particle, material, kineticEnergy);
  out << "process\tcross section per volume (1/cm)\tmean free path (cm)\n";
  for (const ProcessCrossSection& p : rows) {
    out << p.process << "\t" << p.perVolume << "\t" << p.meanFreePath << "\n";
  }
}

}  // namespace orvel
