// The processes of one particle and their order in each of the three parts of a step. Ordering
// parameters: a negative one (ordInActive) leaves the process out of that part; smaller values
// come first in the DoIt order, equal values in order of registration. The step-length proposals
// (GPIL) of along-step processes run in the reverse order, so transportation (ordering 0, first
// to move the particle) proposes last, after the physics has limited the step. The manager owns
// its processes unless a process is shared with another manager; shared ones are deleted once.
#pragma once

#include <map>
#include <vector>

#include "G4ProcessVector.hh"
#include "G4Types.hh"

class G4ParticleDefinition;
class G4VProcess;

enum G4ProcessVectorDoItIndex { idxAll = -1, idxAtRest = 0, idxAlongStep = 1, idxPostStep = 2 };
enum G4ProcessVectorTypeIndex { typeGPIL = 0, typeDoIt = 1 };
enum G4ProcessVectorOrdering { ordInActive = -1, ordDefault = 1000, ordLast = 99999 };

class G4ProcessManager {
 public:
  explicit G4ProcessManager(const G4ParticleDefinition* particle);
  ~G4ProcessManager();
  G4ProcessManager(const G4ProcessManager&) = delete;
  G4ProcessManager& operator=(const G4ProcessManager&) = delete;

  // Returns the index in the process list, or -1 (with a warning) when the process does not
  // apply to the particle or is registered already.
  G4int AddProcess(G4VProcess* process, G4int ordAtRestDoIt = ordInActive,
                   G4int ordAlongStepDoIt = ordInActive, G4int ordPostStepDoIt = ordInActive);
  G4int AddRestProcess(G4VProcess* process, G4int ord = ordDefault) {
    return AddProcess(process, ord, ordInActive, ordInActive);
  }
  G4int AddDiscreteProcess(G4VProcess* process, G4int ord = ordDefault) {
    return AddProcess(process, ordInActive, ordInActive, ord);
  }
  G4int AddContinuousProcess(G4VProcess* process, G4int ord = ordDefault) {
    return AddProcess(process, ordInActive, ord, ordInActive);
  }
  // Changes one ordering parameter of a registered process.
  void SetProcessOrdering(G4VProcess* process, G4ProcessVectorDoItIndex index,
                          G4int ordDoIt = ordDefault);
  void SetProcessOrderingToFirst(G4VProcess* process, G4ProcessVectorDoItIndex index) {
    SetProcessOrdering(process, index, 0);
  }
  void SetProcessOrderingToLast(G4VProcess* process, G4ProcessVectorDoItIndex index) {
    SetProcessOrdering(process, index, ordLast);
  }
  G4int GetProcessOrdering(G4VProcess* process, G4ProcessVectorDoItIndex index) const;
  G4VProcess* RemoveProcess(G4VProcess* process);

  G4ProcessVector* GetProcessList() { return &fProcessList; }
  const G4ProcessVector* GetProcessList() const { return &fProcessList; }
  G4int GetProcessListLength() const { return static_cast<G4int>(fProcessList.entries()); }
  G4int GetProcessIndex(const G4VProcess* process) const { return fProcessList.index(process); }
  G4VProcess* GetProcess(const G4String& name) const;

  G4ProcessVector* GetAtRestProcessVector(G4ProcessVectorTypeIndex type = typeGPIL);
  G4ProcessVector* GetAlongStepProcessVector(G4ProcessVectorTypeIndex type = typeGPIL);
  G4ProcessVector* GetPostStepProcessVector(G4ProcessVectorTypeIndex type = typeGPIL);
  G4ProcessVector* GetProcessVector(G4ProcessVectorDoItIndex index,
                                    G4ProcessVectorTypeIndex type = typeGPIL);

  // For a worker thread: a manager of the same particle and order whose processes are the
  // workers' copies (CloneForWorker), one copy per process however many managers share it
  // (copies maps the master's processes to them). Null when a process cannot be copied.
  G4ProcessManager* MakeWorkerCopy(std::map<const G4VProcess*, G4VProcess*>& copies) const;

  const G4ParticleDefinition* GetParticleType() const { return fParticle; }
  void SetVerboseLevel(G4int level) { fVerbose = level; }
  void DumpInfo() const;

 private:
  struct Entry {
    G4VProcess* process;
    G4int ordering[3];
    G4int sequence;  // registration order, breaks ties
  };
  void Rebuild();

  const G4ParticleDefinition* fParticle;
  std::vector<Entry> fEntries;
  G4ProcessVector fProcessList;
  G4ProcessVector fDoIt[3];
  G4ProcessVector fGPIL[3];
  G4int fSequence = 0;
  G4int fVerbose = 0;
};
