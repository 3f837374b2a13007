// A material with the production cuts it is used with: the key of every physics table.
#pragma once

#include "G4Types.hh"

class G4Material;
class G4ProductionCuts;

class G4MaterialCutsCouple {
 public:
  G4MaterialCutsCouple(const G4Material* material, G4ProductionCuts* cuts);

  const G4Material* GetMaterial() const { return fMaterial; }
  G4ProductionCuts* GetProductionCuts() const { return fCuts; }
  G4int GetIndex() const { return fIndex; }
  void SetIndex(G4int index) { fIndex = index; }

  // In the current geometry.
  G4bool IsUsed() const { return fIsUsed; }
  void SetUseFlag(G4bool used = true) { fIsUsed = used; }
  // True from creation (or a change of cuts) until the tables have been built for it.
  G4bool IsRecalcNeeded() const { return fRecalcNeeded; }
  void SetRecalcNeeded(G4bool value = true) { fRecalcNeeded = value; }
  void PhysicsTableUpdated() { fRecalcNeeded = false; }

 private:
  const G4Material* fMaterial;
  G4ProductionCuts* fCuts;
  G4int fIndex = -1;
  G4bool fIsUsed = false;
  G4bool fRecalcNeeded = true;
};
