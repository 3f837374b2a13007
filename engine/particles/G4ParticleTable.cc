#include "G4ParticleTable.hh"

#include "G4Exception.hh"
#include "G4IonTable.hh"
#include "G4ios.hh"

G4ParticleTable* G4ParticleTable::GetParticleTable() {
  static G4ParticleTable instance;
  return &instance;
}

G4ParticleTable::G4ParticleTable() : fIterator(fList), fIonTable(std::make_unique<G4IonTable>()) {
  fList.reserve(64);
}

G4ParticleTable::~G4ParticleTable() {
  for (auto* definition : fList) delete definition;
}

G4ParticleDefinition* G4ParticleTable::FindParticle(const G4String& name) const {
  auto it = fByName.find(name);
  return it == fByName.end() ? nullptr : it->second;
}

G4ParticleDefinition* G4ParticleTable::FindParticle(G4int pdgEncoding) const {
  if (pdgEncoding == 0) return nullptr;  // 0 is "no code" (GenericIon), never a lookup key
  auto it = fByCode.find(pdgEncoding);
  return it == fByCode.end() ? nullptr : it->second;
}

G4ParticleDefinition* G4ParticleTable::FindParticle(const G4ParticleDefinition* definition) const {
  return definition ? FindParticle(definition->GetParticleName()) : nullptr;
}

G4ParticleDefinition* G4ParticleTable::Insert(G4ParticleDefinition* definition) {
  if (definition == nullptr) return nullptr;
  if (auto* existing = FindParticle(definition->GetParticleName())) {
    G4Exception("G4ParticleTable::Insert", "PART101", JustWarning,
                ("particle \"" + definition->GetParticleName() +
                 "\" is already defined; the new definition is ignored")
                    .c_str());
    delete definition;
    return existing;
  }
  fList.push_back(definition);
  fByName[definition->GetParticleName()] = definition;
  if (definition->GetPDGEncoding() != 0) fByCode.emplace(definition->GetPDGEncoding(), definition);
  return definition;
}

void G4ParticleTable::DumpTable(const G4String& particleName) const {
  for (const auto* definition : fList) {
    if (particleName == "ALL" || particleName == definition->GetParticleName()) {
      definition->DumpTable();
    }
  }
}
