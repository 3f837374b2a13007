// A physics list assembled from physics constructors, which it owns. ConstructProcess adds
// transportation first, then every constructor's processes in registration order.
#pragma once

#include <vector>

#include "G4VPhysicsConstructor.hh"
#include "G4VUserPhysicsList.hh"

class G4VModularPhysicsList : public G4VUserPhysicsList {
 public:
  G4VModularPhysicsList() = default;
  ~G4VModularPhysicsList() override;

  void ConstructParticle() override;
  void ConstructProcess() override;

  // A second constructor of the same name (or type, when non-zero) is refused with a warning.
  void RegisterPhysics(G4VPhysicsConstructor* constructor);
  const G4VPhysicsConstructor* GetPhysics(G4int index) const;
  const G4VPhysicsConstructor* GetPhysics(const G4String& name) const;
  const G4VPhysicsConstructor* GetPhysicsWithType(G4int type) const;
  void ReplacePhysics(G4VPhysicsConstructor* constructor);
  void RemovePhysics(const G4String& name);
  std::size_t GetNumberOfPhysics() const { return fConstructors.size(); }

 private:
  std::vector<G4VPhysicsConstructor*> fConstructors;
};
