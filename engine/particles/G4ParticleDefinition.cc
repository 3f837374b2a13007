#include "G4ParticleDefinition.hh"

#include <atomic>

#include "G4GenericIon.hh"
#include "G4ParticleTable.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"

namespace {
std::atomic<G4int> gInstances{0};
thread_local const std::vector<G4ProcessManager*>* tThreadManagers = nullptr;
}  // namespace

G4ParticleDefinition::G4ParticleDefinition(const G4String& name, G4double mass, G4double charge,
                                           G4int encoding, const G4String& type,
                                           const G4String& subType, G4int leptonNumber,
                                           G4int baryonNumber, G4int atomicNumber,
                                           G4int atomicMass, G4bool stable, G4double lifeTime)
    : fName(name),
      fMass(mass),
      fCharge(charge),
      fEncoding(encoding),
      fType(type),
      fSubType(subType),
      fLeptonNumber(leptonNumber),
      fBaryonNumber(baryonNumber),
      fAtomicNumber(atomicNumber),
      fAtomicMass(atomicMass),
      fStable(stable),
      fLifeTime(lifeTime),
      fInstanceID(gInstances++) {}

G4ProcessManager* G4ParticleDefinition::GetProcessManager() const {
  if (fProcessManager == nullptr && fIsGeneralIon) {
    return G4GenericIon::GenericIon()->GetProcessManager();
  }
  if (const auto* managers = tThreadManagers) {
    const auto index = static_cast<std::size_t>(fInstanceID);
    return index < managers->size() ? (*managers)[index] : nullptr;
  }
  return fProcessManager;
}

void G4ParticleDefinition::SetThreadProcessManagers(
    const std::vector<G4ProcessManager*>* managers) {
  tThreadManagers = managers;
}

G4ParticleTable* G4ParticleDefinition::GetParticleTable() const {
  return G4ParticleTable::GetParticleTable();
}

void G4ParticleDefinition::DumpTable() const {
  G4cout << "\n--- particle " << fName << ": mass " << fMass / MeV << " MeV, charge "
         << fCharge / eplus << " e, PDG " << fEncoding << ", type " << fType << G4endl;
}
