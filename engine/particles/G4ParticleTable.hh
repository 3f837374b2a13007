// The table of every particle definition, by name and by PDG code. It owns the definitions.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "G4ParticleDefinition.hh"

class G4IonTable;

class G4ParticleTable {
 public:
  // Walks the table in insertion order: reset(), then while ((*it)()) { it->value(); }.
  class G4PTblDicIterator {
   public:
    explicit G4PTblDicIterator(const std::vector<G4ParticleDefinition*>& list) : fList(list) {}
    void reset() { fNext = 0; fCurrent = nullptr; }
    G4bool operator()() {
      if (fNext >= fList.size()) return false;
      fCurrent = fList[fNext++];
      return true;
    }
    G4ParticleDefinition* value() const { return fCurrent; }

   private:
    const std::vector<G4ParticleDefinition*>& fList;
    std::size_t fNext = 0;
    G4ParticleDefinition* fCurrent = nullptr;
  };

  static G4ParticleTable* GetParticleTable();

  // Null when no particle of that name (or code) exists.
  G4ParticleDefinition* FindParticle(const G4String& name) const;
  G4ParticleDefinition* FindParticle(G4int pdgEncoding) const;
  G4ParticleDefinition* FindParticle(const G4ParticleDefinition* definition) const;
  G4bool contains(const G4String& name) const { return FindParticle(name) != nullptr; }

  // Takes ownership; a second definition of the same name is refused with a warning.
  G4ParticleDefinition* Insert(G4ParticleDefinition* definition);

  G4int entries() const { return static_cast<G4int>(fList.size()); }
  G4int size() const { return entries(); }
  G4ParticleDefinition* GetParticle(G4int index) const { return fList.at(index); }
  G4PTblDicIterator* GetIterator() { return &fIterator; }

  G4IonTable* GetIonTable() const { return fIonTable.get(); }

  void DumpTable(const G4String& particleName = "ALL") const;

  ~G4ParticleTable();

 private:
  G4ParticleTable();

  std::vector<G4ParticleDefinition*> fList;
  std::map<G4String, G4ParticleDefinition*> fByName;
  std::map<G4int, G4ParticleDefinition*> fByCode;
  G4PTblDicIterator fIterator;
  std::unique_ptr<G4IonTable> fIonTable;
};
