// The user's physics: which particles exist, which processes each has, and the production cuts.
// The run manager calls Construct once (particles, process managers, processes), then at every
// Initialize SetCuts and BuildPhysicsTable.
#pragma once

#include <cfloat>
#include <map>
#include <vector>

#include "G4ParticleTable.hh"
#include "G4Types.hh"

class G4ParticleDefinition;

class G4VUserPhysicsList {
 public:
  G4VUserPhysicsList();
  virtual ~G4VUserPhysicsList() = default;
  G4VUserPhysicsList(const G4VUserPhysicsList&) = delete;
  G4VUserPhysicsList& operator=(const G4VUserPhysicsList&) = delete;

  virtual void ConstructParticle() = 0;
  virtual void ConstructProcess() = 0;
  // Applies the default cut to gamma, e-, e+ and proton unless overridden.
  virtual void SetCuts();

  // Particles, then a process manager for every particle, then the processes. Once.
  void Construct();
  G4bool IsConstructed() const { return fConstructed; }
  // Gives every particle the transportation process.
  void AddTransportation();
  // Prepare, then build, the physics tables of every process of every particle.
  void BuildPhysicsTable();
  void BuildPhysicsTable(const G4ParticleDefinition* particle);
  // Not in the toolkit. The same for the particles a run firing these primaries can meet: the
  // primaries and what their processes can make, in turn (every particle when a process among
  // them cannot tell, or when none are named). With again false only the particles not built
  // since the last build with again true (the couples have not changed since). The tables are
  // exact up to the most kinetic energy a particle of the run can have when the primaries have
  // at most primaryEnergy (G4TableEnergyTop); a later build for more builds them again.
  void BuildPhysicsTable(const std::vector<const G4ParticleDefinition*>& primaries, G4bool again,
                         G4double primaryEnergy = DBL_MAX);
  // Whether the builds since the last one with again true covered this particle, and up to
  // which energy [MeV] (DBL_MAX: the tables' whole span; 0: not built).
  G4bool HasPhysicsTable(const G4ParticleDefinition* particle) const;
  G4double GetTableTopEnergy(const G4ParticleDefinition* particle) const;
  // The particles those primaries can lead to (all when one of their processes cannot tell).
  std::vector<const G4ParticleDefinition*> ReachableParticles(
      const std::vector<const G4ParticleDefinition*>& primaries) const;

  void SetDefaultCutValue(G4double cut);  // [mm]
  G4double GetDefaultCutValue() const { return defaultCutValue; }
  void SetCutValue(G4double cut, const G4String& particleName);
  G4double GetCutValue(const G4String& particleName) const;
  void SetCutsWithDefault() { SetCuts(); }
  void SetVerboseLevel(G4int level) { verboseLevel = level; }
  G4int GetVerboseLevel() const { return verboseLevel; }
  void DumpCutValuesTable(G4int = 1) const;

 protected:
  G4ParticleTable::G4PTblDicIterator* GetParticleIterator() const {
    return G4ParticleTable::GetParticleTable()->GetIterator();
  }
  void InitializeProcessManagers();

  G4double defaultCutValue;  // [mm]
  G4int verboseLevel = 1;

 private:
  G4bool fConstructed = false;
  std::map<G4String, G4double> fCutOverrides;  // per-particle cuts [mm]
  std::vector<const G4ParticleDefinition*> Reach(
      const std::vector<const G4ParticleDefinition*>& primaries, G4bool& everything) const;
  // particles whose tables are up to date, and the energy they are exact up to [MeV]
  std::map<const G4ParticleDefinition*, G4double> fBuilt;
};
