/*
 * Keeps the processes of one particle as entries with three ordering numbers and derives from them
 * the DoIt and GPIL vectors that GetProcessVector hands out. Adding, reordering or removing a
 * process changes the entries and then calls Rebuild, which keeps the vectors in step with them. A
 * multiset common to all managers, guarded by a lock, holds one record per manager and process,
 * and the destructor deletes a process when its last record goes. MakeWorkerCopy repeats the
 * arrangement with cloned processes, using a map passed between calls to keep shared processes
 * shared.
 */
#include "G4ProcessManager.hh"

#include <algorithm>
#include <mutex>
#include <set>

#include "G4Exception.hh"
#include "G4ParticleDefinition.hh"
#include "G4VProcess.hh"
#include "G4ios.hh"

namespace {
// Processes may be shared by several particles; each is deleted by the last manager to go.
// Worker threads make and delete managers of their own, hence the lock.
std::mutex gOwnersLock;
// Callers must hold gOwnersLock while they use the returned reference.
std::multiset<const G4VProcess*>& Owners() {
  // Allocated once and not destroyed at exit, so managers that are themselves destroyed late can
  // still reach it.
  static auto* owners = new std::multiset<const G4VProcess*>();
  return *owners;
}
}  // namespace

G4ProcessManager::G4ProcessManager(const G4ParticleDefinition* particle) : fParticle(particle) {}

G4ProcessManager::~G4ProcessManager() {
  // Held across the deletes as well. The mutex is not recursive, so a process destructor must not
  // add to, remove from or destroy a manager.
  const std::lock_guard<std::mutex> lock(gOwnersLock);
  for (auto& entry : fEntries) {
    auto& owners = Owners();
    // Erasing by iterator drops one record; erasing by value would drop those of the other
    // managers too. For a process shared by two, the first manager leaves a count of 1 and the
    // second reaches 0 and deletes it.
    owners.erase(owners.find(entry.process));
    if (owners.count(entry.process) == 0) delete entry.process;
  }
}

G4int G4ProcessManager::AddProcess(G4VProcess* process, G4int ordAtRestDoIt,
                                   G4int ordAlongStepDoIt, G4int ordPostStepDoIt) {
  const G4String particleName = fParticle ? fParticle->GetParticleName() : G4String("?");
  if (process == nullptr) {
    G4Exception("G4ProcessManager::AddProcess", "PROC101", JustWarning,
                ("null process given for " + particleName).c_str());
    // On each of the refusals the manager is unchanged and the process still belongs to the
    // caller.
    return -1;
  }
  // One entry per process is what lets the searches by pointer below stop at the first match.
  if (fProcessList.contains(process)) {
    G4Exception("G4ProcessManager::AddProcess", "PROC102", JustWarning,
                ("process " + process->GetProcessName() + " is already registered for " +
                 particleName)
                    .c_str());
    return -1;
  }
  // A manager without a particle skips this test.
  if (fParticle != nullptr && !process->IsApplicable(*fParticle)) {
    G4Exception("G4ProcessManager::AddProcess", "PROC103", JustWarning,
                ("process " + process->GetProcessName() + " does not apply to " + particleName)
                    .c_str());
    return -1;
  }
  // A part the process does not implement stays inactive whatever the ordering asks.
  Entry entry{process,
              {process->isAtRestDoItIsEnabled() ? ordAtRestDoIt : ordInActive,
               process->isAlongStepDoItIsEnabled() ? ordAlongStepDoIt : ordInActive,
               process->isPostStepDoItIsEnabled() ? ordPostStepDoIt : ordInActive},
              fSequence++};
  fEntries.push_back(entry);
  fProcessList.insert(process);
  {
    // The lock covers only the common records. The manager's own lists are unguarded, so a manager
    // may be changed by one thread at a time.
    const std::lock_guard<std::mutex> lock(gOwnersLock);
    Owners().insert(process);
  }
  process->SetProcessManager(this);
  Rebuild();
  // A position in registration order, not in DoIt order; it moves down when an earlier process is
  // removed.
  return fProcessList.index(process);
}

void G4ProcessManager::SetProcessOrdering(G4VProcess* process, G4ProcessVectorDoItIndex index,
                                          G4int ordDoIt) {
  // Also keeps out idxAll, whose value -1 would index before the array.
  if (index < idxAtRest || index > idxPostStep) return;
  for (auto& entry : fEntries) {
    if (entry.process == process) {
      entry.ordering[index] = ordDoIt;
      // A new sequence number puts the process behind others of equal ordering: with A and B both
      // at 1000, setting A to 1000 again places it after B.
      entry.sequence = fSequence++;
      Rebuild();
      return;
    }
  }
}

G4int G4ProcessManager::GetProcessOrdering(G4VProcess* process,
                                           G4ProcessVectorDoItIndex index) const {
  if (index < idxAtRest || index > idxPostStep) return ordInActive;
  for (const auto& entry : fEntries) {
    if (entry.process == process) return entry.ordering[index];
  }
  // An unregistered process and an inactive part give the same answer.
  return ordInActive;
}

G4VProcess* G4ProcessManager::RemoveProcess(G4VProcess* process) {
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it) {
    if (it->process == process) {
      fEntries.erase(it);
      // The index has to be found while the process is still listed.
      fProcessList.removeAt(static_cast<std::size_t>(fProcessList.index(process)));
      const std::lock_guard<std::mutex> lock(gOwnersLock);
      auto& owners = Owners();
      // Gives up this manager's record without deleting; unless another manager holds the process,
      // the caller now owns it.
      owners.erase(owners.find(process));
      Rebuild();
      return process;
    }
  }
  return nullptr;
}

G4ProcessManager* G4ProcessManager::MakeWorkerCopy(
    std::map<const G4VProcess*, G4VProcess*>& copies) const {
  auto* copy = new G4ProcessManager(fParticle);
  for (const Entry& entry : fEntries) {
    // A reference into the map: the first manager to meet a process stores its clone here, and
    // later managers find and reuse it.
    G4VProcess*& process = copies[entry.process];
    if (process == nullptr) process = entry.process->CloneForWorker();
    if (process == nullptr) {
      copies.erase(entry.process);
      delete copy;
      return nullptr;
    }
    // Entries are copied directly rather than through AddProcess, so changed orderings and the
    // order of ties carry over exactly.
    copy->fEntries.push_back(Entry{process, {entry.ordering[0], entry.ordering[1], entry.ordering[2]},
                                   entry.sequence});
    copy->fProcessList.insert(process);
    {
      const std::lock_guard<std::mutex> lock(gOwnersLock);
      Owners().insert(process);
    }
    process->SetProcessManager(copy);
  }
  // Continues the numbering, so a process added to the copy later sorts behind the copied ones of
  // equal ordering.
  copy->fSequence = fSequence;
  copy->fVerbose = fVerbose;
  copy->Rebuild();
  return copy;
}

G4VProcess* G4ProcessManager::GetProcess(const G4String& name) const {
  for (auto* process : fProcessList) {
    if (process->GetProcessName() == name) return process;
  }
  return nullptr;
}

void G4ProcessManager::Rebuild() {
  for (int part = 0; part < 3; ++part) {
    std::vector<const Entry*> active;
    for (const auto& entry : fEntries) {
      // The pointers stay valid because fEntries does not change during the rebuild.
      if (entry.ordering[part] >= 0) active.push_back(&entry);
    }
    // With A at 1000, B at 0 and C at 1000, added in that order, DoIt becomes B, A, C and GPIL, in
    // each part, C, A, B.
    std::stable_sort(active.begin(), active.end(), [part](const Entry* a, const Entry* b) {
      if (a->ordering[part] != b->ordering[part]) return a->ordering[part] < b->ordering[part];
      return a->sequence < b->sequence;
    });
    // Refilled in place, so vector pointers handed out earlier remain valid, though iterators into
    // them do not.
    fDoIt[part].clear();
    fGPIL[part].clear();
    for (const Entry* entry : active) fDoIt[part].insert(entry->process);
    for (auto it = active.rbegin(); it != active.rend(); ++it) fGPIL[part].insert((*it)->process);
  }
}

G4ProcessVector* G4ProcessManager::GetProcessVector(G4ProcessVectorDoItIndex index,
                                                    G4ProcessVectorTypeIndex type) {
  // Tested first, since -1 is no array index; the type is ignored for the full list.
  if (index == idxAll) return &fProcessList;
  return type == typeGPIL ? &fGPIL[index] : &fDoIt[index];
}

G4ProcessVector* G4ProcessManager::GetAtRestProcessVector(G4ProcessVectorTypeIndex type) {
  return GetProcessVector(idxAtRest, type);
}

G4ProcessVector* G4ProcessManager::GetAlongStepProcessVector(G4ProcessVectorTypeIndex type) {
  return GetProcessVector(idxAlongStep, type);
}

G4ProcessVector* G4ProcessManager::GetPostStepProcessVector(G4ProcessVectorTypeIndex type) {
  return GetProcessVector(idxPostStep, type);
}

void G4ProcessManager::DumpInfo() const {
  G4cout << "\nProcesses of " << (fParticle ? fParticle->GetParticleName() : G4String("?"))
         << ":";
  // Listed in order of registration; a negative number marks an inactive part.
  for (const auto& entry : fEntries) {
    G4cout << "\n  " << entry.process->GetProcessName() << "  ordering (rest, along, post) = ("
           << entry.ordering[0] << ", " << entry.ordering[1] << ", " << entry.ordering[2] << ")";
  }
  G4cout << G4endl;
}
