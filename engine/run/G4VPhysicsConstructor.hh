// A building block of a modular physics list: makes its particles and attaches its processes to
// their process managers.
#pragma once

#include "G4ParticleTable.hh"
#include "G4Types.hh"

class G4VPhysicsConstructor {
 public:
  // Type 0 opts out of the modular list's duplicate check by type; the name is still compared.
  explicit G4VPhysicsConstructor(const G4String& name = "", G4int type = 0)
      : fName(name), fType(type) {}
  virtual ~G4VPhysicsConstructor() = default;
  // Not copyable: the modular list holds and owns constructors by pointer.
  G4VPhysicsConstructor(const G4VPhysicsConstructor&) = delete;
  G4VPhysicsConstructor& operator=(const G4VPhysicsConstructor&) = delete;

  // Called before the particles have process managers, so processes must wait for
  // ConstructProcess.
  virtual void ConstructParticle() = 0;
  virtual void ConstructProcess() = 0;

  const G4String& GetPhysicsName() const { return fName; }
  void SetPhysicsName(const G4String& name) { fName = name; }
  G4int GetPhysicsType() const { return fType; }
  void SetPhysicsType(G4int type) { fType = type; }
  void SetVerboseLevel(G4int level) { verboseLevel = level; }
  G4int GetVerboseLevel() const { return verboseLevel; }

 protected:
  // Fetched from the particle table on each call; nothing is cached here.
  G4ParticleTable::G4PTblDicIterator* GetParticleIterator() const {
    return G4ParticleTable::GetParticleTable()->GetIterator();
  }
  G4int verboseLevel = 0;

 private:
  G4String fName;
  G4int fType;
};
