// A particle species: PDG mass, charge and code, plus the process manager that holds the processes
// the physics list attached to it. Definitions live for the whole process in G4ParticleTable.
#pragma once

#include <vector>

#include "G4Types.hh"

class G4ProcessManager;
class G4ParticleTable;

class G4ParticleDefinition {
 public:
  // type is the toolkit's category string: "lepton", "gamma", "baryon", "nucleus", "generic".
  G4ParticleDefinition(const G4String& name, G4double mass, G4double charge, G4int encoding,
                       const G4String& type, const G4String& subType, G4int leptonNumber,
                       G4int baryonNumber, G4int atomicNumber, G4int atomicMass, G4bool stable,
                       G4double lifeTime);
  virtual ~G4ParticleDefinition() = default;
  G4ParticleDefinition(const G4ParticleDefinition&) = delete;
  G4ParticleDefinition& operator=(const G4ParticleDefinition&) = delete;

  const G4String& GetParticleName() const { return fName; }
  G4double GetPDGMass() const { return fMass; }
  G4double GetPDGCharge() const { return fCharge; }
  G4int GetPDGEncoding() const { return fEncoding; }
  const G4String& GetParticleType() const { return fType; }
  const G4String& GetParticleSubType() const { return fSubType; }
  G4int GetLeptonNumber() const { return fLeptonNumber; }
  G4int GetBaryonNumber() const { return fBaryonNumber; }
  // Nuclei only (0 for other particles): Z and A.
  G4int GetAtomicNumber() const { return fAtomicNumber; }
  G4int GetAtomicMass() const { return fAtomicMass; }
  G4bool GetPDGStable() const { return fStable; }
  G4double GetPDGLifeTime() const { return fLifeTime; }
  G4bool IsGeneralIon() const { return fIsGeneralIon; }
  void SetGeneralIon(G4bool value) { fIsGeneralIon = value; }
  G4bool IsShortLived() const { return false; }

  // Ions made on demand share the process manager of "GenericIon", as the toolkit arranges.
  // On a worker thread of a threaded run, the worker's own manager (its copies of the
  // processes, which keep per-track state).
  G4ProcessManager* GetProcessManager() const;
  void SetProcessManager(G4ProcessManager* manager) { fProcessManager = manager; }
  // The master's manager, whatever the thread.
  G4ProcessManager* GetMasterProcessManager() const { return fProcessManager; }
  // Index of this definition among all made, for per-thread tables.
  G4int GetInstanceID() const { return fInstanceID; }
  // The calling thread's managers by instance ID; null gives the thread the master's.
  static void SetThreadProcessManagers(const std::vector<G4ProcessManager*>* managers);

  G4ParticleTable* GetParticleTable() const;
  void DumpTable() const;

 private:
  G4String fName;
  G4double fMass;        // [MeV]
  G4double fCharge;      // [eplus]
  G4int fEncoding;       // PDG code
  G4String fType;
  G4String fSubType;
  G4int fLeptonNumber;
  G4int fBaryonNumber;
  G4int fAtomicNumber;
  G4int fAtomicMass;
  G4bool fStable;
  G4double fLifeTime;    // [ns], negative when stable
  G4bool fIsGeneralIon = false;
  G4ProcessManager* fProcessManager = nullptr;
  G4int fInstanceID;
};
