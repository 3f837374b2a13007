// The physics-list bases: construction once, transportation for every particle, cuts and the
// building of physics tables.
#include <algorithm>
#include <utility>
#include <vector>

#include "G4Alpha.hh"
#include "G4Deuteron.hh"
#include "G4Electron.hh"
#include "G4Exception.hh"
#include "G4Gamma.hh"
#include "G4GenericIon.hh"
#include "G4He3.hh"
#include "G4Neutron.hh"
#include "G4PhysicsListHelper.hh"
#include "G4Positron.hh"
#include "G4ProcessManager.hh"
#include "G4ProductionCutsTable.hh"
#include "G4Proton.hh"
#include "G4PhysicalConstants.hh"
#include "G4SystemOfUnits.hh"
#include "G4TableEnergyTop.hh"
#include "G4Threading.hh"
#include "G4Transportation.hh"
#include "G4Triton.hh"
#include "G4VModularPhysicsList.hh"
#include "G4VProcess.hh"
#include "G4VUserPhysicsList.hh"
#include "G4ios.hh"

// The 0.7 mm default goes into the shared default cuts at once, so they hold it even if SetCuts is
// never called.
G4VUserPhysicsList::G4VUserPhysicsList() : defaultCutValue(0.7 * mm) {
  G4ProductionCutsTable::GetProductionCutsTable()->GetDefaultProductionCuts()->SetProductionCut(
      defaultCutValue);
}

// The order matters: process managers can be given only to particles that exist, and processes are
// added to those managers. A second call does nothing.
void G4VUserPhysicsList::Construct() {
  if (fConstructed) return;
  ConstructParticle();
  // Every particle the engine can make gets a process manager (and so transportation), so a
  // fragment produced in an interaction is always tracked.
  G4Electron::Definition();
  G4Positron::Definition();
  G4Gamma::Definition();
  G4Proton::Definition();
  G4Neutron::Definition();
  G4Deuteron::Definition();
  G4Triton::Definition();
  G4He3::Definition();
  G4Alpha::Definition();
  G4GenericIon::Definition();
  // Comes after all the definitions above, as the loop inside sees only the particles in the table
  // at that moment.
  InitializeProcessManagers();
  ConstructProcess();
  fConstructed = true;
}

void G4VUserPhysicsList::InitializeProcessManagers() {
  auto* it = GetParticleIterator();
  it->reset();
  while ((*it)()) {
    G4ParticleDefinition* particle = it->value();
    if (particle->IsGeneralIon()) continue;  // they share GenericIon's
    // An existing manager is kept, since replacing it would lose the processes already added to
    // it.
    if (particle->GetProcessManager() == nullptr) {
      particle->SetProcessManager(new G4ProcessManager(particle));
    }
  }
}

void G4VUserPhysicsList::AddTransportation() {
  // One object serves every particle and every physics list in the program, so its verbosity is
  // the one in force at the first call.
  static G4Transportation* transportation = nullptr;
  if (transportation == nullptr) transportation = new G4Transportation(verboseLevel > 2 ? 1 : 0);
  auto* it = GetParticleIterator();
  it->reset();
  while ((*it)()) {
    G4ParticleDefinition* particle = it->value();
    if (particle->IsGeneralIon()) continue;
    G4ProcessManager* manager = particle->GetProcessManager();
    // Skipping particles that already have it makes a repeated call harmless. Those without a
    // manager are passed over silently.
    if (manager == nullptr || manager->GetProcess("Transportation") != nullptr) continue;
    manager->AddProcess(transportation, ordInActive, 0, 0);
  }
}

// The default is written first and the overrides after it, or they would be lost. With a default
// of 0.7 mm and an override of 1 mm, that particle's cut is set to 0.7 and then back to 1.
void G4VUserPhysicsList::SetCuts() {
  G4ProductionCuts* cuts = G4ProductionCutsTable::GetProductionCutsTable()->GetDefaultProductionCuts();
  for (G4int i = 0; i < NumberOfG4CutIndex; ++i) {
    if (cuts->GetProductionCut(i) != defaultCutValue) cuts->SetProductionCut(defaultCutValue, i);
  }
  for (const auto& entry : fCutOverrides) cuts->SetProductionCut(entry.second, entry.first);
  if (verboseLevel > 1) DumpCutValuesTable();
}

// Zero is accepted. The per-particle overrides stay in fCutOverrides, so the next SetCuts puts
// them back over this default.
void G4VUserPhysicsList::SetDefaultCutValue(G4double cut) {
  if (cut < 0.0) {
    G4ExceptionDescription what;
    what << "a negative production cut (" << cut / mm << " mm) is refused";
    G4Exception("G4VUserPhysicsList::SetDefaultCutValue", "RUN401", JustWarning, what);
    return;
  }
  defaultCutValue = cut;
  G4ProductionCutsTable::GetProductionCutsTable()->GetDefaultProductionCuts()->SetProductionCut(
      cut);
}

void G4VUserPhysicsList::SetCutValue(G4double cut, const G4String& particleName) {
  // A negative index means that the name is not one of the particles that take a production cut.
  if (G4ProductionCuts::GetIndex(particleName) < 0 || cut < 0.0) {
    G4Exception("G4VUserPhysicsList::SetCutValue", "RUN402", JustWarning,
                ("no production cut can be set for \"" + particleName + "\"").c_str());
    return;
  }
  // Remembered as well as applied, because SetCuts first writes the default over every cut.
  fCutOverrides[particleName] = cut;
  G4ProductionCutsTable::GetProductionCutsTable()->GetDefaultProductionCuts()->SetProductionCut(
      cut, particleName);
}

G4double G4VUserPhysicsList::GetCutValue(const G4String& particleName) const {
  return G4ProductionCutsTable::GetProductionCutsTable()
      ->GetDefaultProductionCuts()
      ->GetProductionCut(particleName);
}

// An empty list of primaries stands for every particle, and the true discards the record of
// earlier builds, so this is a full rebuild without an energy limit.
void G4VUserPhysicsList::BuildPhysicsTable() { BuildPhysicsTable({}, true); }

std::vector<const G4ParticleDefinition*> G4VUserPhysicsList::ReachableParticles(
    const std::vector<const G4ParticleDefinition*>& primaries) const {
  G4bool everything = false;
  return Reach(primaries, everything);
}

// Finds the particles a run can contain by following what each process can make, starting from the
// primaries. It falls back on every particle with a process manager when there are no primaries or
// when a process cannot list its products; `everything` tells the caller which result it got.
std::vector<const G4ParticleDefinition*> G4VUserPhysicsList::Reach(
    const std::vector<const G4ParticleDefinition*>& primaries, G4bool& everything) const {
  std::vector<const G4ParticleDefinition*> all;
  auto* it = GetParticleIterator();
  it->reset();
  while ((*it)()) {
    G4ParticleDefinition* particle = it->value();
    if (particle->IsGeneralIon() || particle->GetProcessManager() == nullptr) continue;
    all.push_back(particle);
  }
  // Set before the search so that both early returns report the fallback; it is cleared only once
  // the search has completed.
  everything = true;
  if (primaries.empty()) return all;
  std::vector<const G4ParticleDefinition*> reached;
  const auto add = [&reached](const G4ParticleDefinition* particle) {
    // Refusing duplicates is what ends the search when particles make each other, as electrons and
    // photons do.
    if (std::find(reached.begin(), reached.end(), particle) == reached.end()) {
      reached.push_back(particle);
    }
  };
  for (const G4ParticleDefinition* primary : primaries) {
    if (primary != nullptr) add(primary);
  }
  std::vector<const G4ParticleDefinition*> made;
  // The list grows while it is walked, so the size is read again on each pass, and an index is
  // used because push_back can invalidate iterators. If a photon's process lists electrons, they
  // are appended and their own processes visited later.
  for (std::size_t i = 0; i < reached.size(); ++i) {
    const G4ProcessManager* manager = reached[i]->GetProcessManager();
    if (manager == nullptr) continue;
    for (const G4VProcess* process : *manager->GetProcessList()) {
      if (!process->GetSecondaryParticles(made)) return all;
      for (const G4ParticleDefinition* particle : made) add(particle);
    }
  }
  everything = false;
  // in the particle table's order, so that the builds run as they would for every particle
  std::vector<const G4ParticleDefinition*> ordered;
  // Taking the result from `all` also drops particles without a process manager, so callers may
  // use the manager without a null check.
  for (const G4ParticleDefinition* particle : all) {
    if (std::find(reached.begin(), reached.end(), particle) != reached.end()) {
      ordered.push_back(particle);
    }
  }
  return ordered;
}

G4bool G4VUserPhysicsList::HasPhysicsTable(const G4ParticleDefinition* particle) const {
  return fBuilt.count(particle) > 0;
}

G4double G4VUserPhysicsList::GetTableTopEnergy(const G4ParticleDefinition* particle) const {
  const auto built = fBuilt.find(particle);
  // Zero stands for "no tables", which is below any top energy a build asks for.
  return built != fBuilt.end() ? built->second : 0.;
}

// Builds only what is lacking: fBuilt holds the top energy each particle's tables were made for,
// and a later call rebuilds those that do not reach high enough. With `again` that record is
// dropped and all reached particles are built.
void G4VUserPhysicsList::BuildPhysicsTable(
    const std::vector<const G4ParticleDefinition*>& primaries, G4bool again,
    G4double primaryEnergy) {
  if (again) fBuilt.clear();
  G4bool everything = false;
  const std::vector<const G4ParticleDefinition*> reached = Reach(primaries, everything);
  // The most kinetic energy a particle of the run can have. Electromagnetic processes give a
  // secondary no more than their particle has, but for a positron's annihilation (two electron
  // masses more); a nuclear reaction adds its Q-value to what it emits (some tens of MeV at the
  // most, and a chain of them adds up): twice the primaries' energy and 100 MeV then.
  G4double top = DBL_MAX;
  // The limit needs both a known set of particles and a known primary energy; otherwise the top
  // stays at DBL_MAX.
  if (!everything && primaryEnergy < DBL_MAX) {
    G4bool nuclear = false;
    for (const G4ParticleDefinition* particle : reached) {
      for (const G4VProcess* process : *particle->GetProcessManager()->GetProcessList()) {
        if (process->GetProcessType() == fHadronic) nuclear = true;
      }
    }
    // For 10 MeV primaries this gives about 11.02 MeV, or 120 MeV when any reached particle has a
    // hadronic process.
    top = nuclear ? 2. * primaryEnergy + 100. * MeV : primaryEnergy + 2. * electron_mass_c2;
  }
  std::vector<const G4ParticleDefinition*> particles;
  for (const G4ParticleDefinition* particle : reached) {
    // Tables made up to 120 MeV are kept when 11 MeV is asked for, and so are those with exactly
    // the same top.
    if (GetTableTopEnergy(particle) < top) particles.push_back(particle);
  }
  if (particles.empty()) return;
  // Set before the first Prepare call, so that preparation and building see the same top energy.
  G4TableEnergyTop::Set(top);
  // Every process is prepared for every particle before any table is built.
  for (const G4ParticleDefinition* particle : particles) {
    for (G4VProcess* process : *particle->GetProcessManager()->GetProcessList()) {
      process->PreparePhysicsTable(*particle);
    }
  }
  // Processes whose tables depend on nothing but their own are built at once on the free cores
  // (the bulk of the start-up time); the others after them, in order, on this thread.
  std::vector<std::pair<G4VProcess*, std::vector<const G4ParticleDefinition*>>> together;
  // Pairs are kept in particle order and, within a particle, in the order of its process list.
  std::vector<std::pair<G4VProcess*, const G4ParticleDefinition*>> inOrder;
  for (const G4ParticleDefinition* particle : particles) {
    for (G4VProcess* process : *particle->GetProcessManager()->GetProcessList()) {
      if (!process->CanBuildTablesConcurrently()) {
        inOrder.emplace_back(process, particle);
        continue;
      }
      // a process shared by several particles builds for them in turn
      auto same = std::find_if(together.begin(), together.end(),
                               [process](const auto& entry) { return entry.first == process; });
      if (same == together.end()) same = together.insert(together.end(), {process, {}});
      same->second.push_back(particle);
    }
  }
  // Each index is one process with all its particles, so no process is entered by two threads at
  // once.
  G4Threading::ForEachConcurrently(together.size(), [&together](std::size_t i) {
    for (const G4ParticleDefinition* particle : together[i].second) {
      together[i].first->BuildPhysicsTable(*particle);
    }
  });
  for (const auto& [process, particle] : inOrder) process->BuildPhysicsTable(*particle);
  // Recorded after the builds, so that HasPhysicsTable is true only for particles whose tables are
  // done.
  for (const G4ParticleDefinition* particle : particles) fBuilt[particle] = top;
}

// Builds for one particle without calling PreparePhysicsTable and without an entry in fBuilt, so
// HasPhysicsTable and GetTableTopEnergy answer as before.
void G4VUserPhysicsList::BuildPhysicsTable(const G4ParticleDefinition* particle) {
  G4ProcessManager* manager = particle->GetProcessManager();
  if (manager == nullptr) return;
  for (G4VProcess* process : *manager->GetProcessList()) process->BuildPhysicsTable(*particle);
}

void G4VUserPhysicsList::DumpCutValuesTable(G4int) const {
  G4ProductionCutsTable::GetProductionCutsTable()->DumpCouples();
}

// The list owns its constructors from registration on.
G4VModularPhysicsList::~G4VModularPhysicsList() {
  for (auto* constructor : fConstructors) delete constructor;
}

void G4VModularPhysicsList::ConstructParticle() {
  for (auto* constructor : fConstructors) constructor->ConstructParticle();
}

void G4VModularPhysicsList::ConstructProcess() {
  // Adds only to particles that already have a manager, so this relies on Construct having called
  // InitializeProcessManagers first.
  AddTransportation();
  for (auto* constructor : fConstructors) constructor->ConstructProcess();
}

// Takes ownership even when it refuses: a constructor that comes too late or clashes with another
// is deleted, so the caller must not use the pointer afterwards.
void G4VModularPhysicsList::RegisterPhysics(G4VPhysicsConstructor* constructor) {
  if (constructor == nullptr) return;
  if (IsConstructed()) {
    G4Exception("G4VModularPhysicsList::RegisterPhysics", "RUN403", JustWarning,
                ("physics \"" + constructor->GetPhysicsName() +
                 "\" comes after the list was constructed and is ignored")
                    .c_str());
    delete constructor;
    return;
  }
  for (auto* existing : fConstructors) {
    const G4bool sameName = existing->GetPhysicsName() == constructor->GetPhysicsName();
    // Type 0 counts as no type, so such constructors clash by name alone. Two of type 2 clash even
    // under different names.
    const G4bool sameType =
        constructor->GetPhysicsType() != 0 &&
        existing->GetPhysicsType() == constructor->GetPhysicsType();
    if (sameName || sameType) {
      G4Exception("G4VModularPhysicsList::RegisterPhysics", "RUN404", JustWarning,
                  ("physics \"" + constructor->GetPhysicsName() +
                   "\" is already registered (or one of its type); the new one is ignored")
                      .c_str());
      delete constructor;
      return;
    }
  }
  fConstructors.push_back(constructor);
}

const G4VPhysicsConstructor* G4VModularPhysicsList::GetPhysics(G4int index) const {
  if (index < 0 || index >= static_cast<G4int>(fConstructors.size())) return nullptr;
  return fConstructors[static_cast<std::size_t>(index)];
}

const G4VPhysicsConstructor* G4VModularPhysicsList::GetPhysics(const G4String& name) const {
  for (auto* constructor : fConstructors) {
    if (constructor->GetPhysicsName() == name) return constructor;
  }
  return nullptr;
}

// Returns the first match; asking for type 0 gives the first constructor without a type, as
// several may be registered.
const G4VPhysicsConstructor* G4VModularPhysicsList::GetPhysicsWithType(G4int type) const {
  for (auto* constructor : fConstructors) {
    if (constructor->GetPhysicsType() == type) return constructor;
  }
  return nullptr;
}

// Takes ownership in every case. The new constructor goes into the place of the first one with its
// name or nonzero type, which keeps the order of construction, and is appended when none matches.
// After construction it is deleted without a warning.
void G4VModularPhysicsList::ReplacePhysics(G4VPhysicsConstructor* constructor) {
  if (constructor == nullptr || IsConstructed()) {
    delete constructor;
    return;
  }
  // Bound by reference so that the assignment below changes the list itself and not a copy of the
  // pointer.
  for (auto& existing : fConstructors) {
    if (existing->GetPhysicsName() == constructor->GetPhysicsName() ||
        (constructor->GetPhysicsType() != 0 &&
         existing->GetPhysicsType() == constructor->GetPhysicsType())) {
      delete existing;
      existing = constructor;
      return;
    }
  }
  fConstructors.push_back(constructor);
}

void G4VModularPhysicsList::RemovePhysics(const G4String& name) {
  if (IsConstructed()) return;
  for (auto it = fConstructors.begin(); it != fConstructors.end(); ++it) {
    if ((*it)->GetPhysicsName() == name) {
      delete *it;
      fConstructors.erase(it);
      // Must leave the loop here, since erase has invalidated the iterator.
      return;
    }
  }
}

G4PhysicsListHelper* G4PhysicsListHelper::GetPhysicsListHelper() {
  static G4PhysicsListHelper instance;
  return &instance;
}

G4bool G4PhysicsListHelper::RegisterProcess(G4VProcess* process, G4ParticleDefinition* particle) {
  if (process == nullptr || particle == nullptr) return false;
  G4ProcessManager* manager = particle->GetProcessManager();
  if (manager == nullptr) {
    G4Exception("G4PhysicsListHelper::RegisterProcess", "RUN405", JustWarning,
                ("particle \"" + particle->GetParticleName() +
                 "\" has no process manager; process " + process->GetProcessName() +
                 " is not registered")
                    .c_str());
    return false;
  }
  const G4String& name = process->GetProcessName();
  // A part the process has switched off stays inactive and the others get the default order. The
  // names below then override the along-step and post-step values whatever the flags say: "msc"
  // gets 1 and 1, "eBrem" 3 and 3, while an unlisted name keeps these.
  G4int rest = process->isAtRestDoItIsEnabled() ? ordDefault : ordInActive;
  G4int along = process->isAlongStepDoItIsEnabled() ? ordDefault : ordInActive;
  G4int post = process->isPostStepDoItIsEnabled() ? ordDefault : ordInActive;
  // Continuous parts in the order: transport, msc, ionisation, bremsstrahlung.
  if (name == "Transportation") {
    rest = ordInActive;
    along = 0;
    post = 0;
  } else if (name == "msc") {
    along = 1;
    post = 1;
  } else if (name == "eIoni" || name == "hIoni" || name == "ionIoni" || name == "muIoni") {
    along = 2;
    post = 2;
  } else if (name == "eBrem") {
    along = 3;
    post = 3;
  }
  // A negative result from the manager means that the process was not added.
  return manager->AddProcess(process, rest, along, post) >= 0;
}
