// The reference list's neutron tracking cut: puts "nKiller" (G4NeutronKiller) on the neutron, so
// neutrons made by reactions are no longer followed once their global time passes the limit
// (10 us unless SetTimeLimit says otherwise, before the list is constructed). Where the neutron
// has a general process (nGeneral), the cut is handed to it and proposes through it.
#pragma once

#include "G4NeutronKiller.hh"
#include "G4VPhysicsConstructor.hh"

class G4NeutronTrackingCut : public G4VPhysicsConstructor {
 public:
  explicit G4NeutronTrackingCut(G4int verbose = 1);
  ~G4NeutronTrackingCut() override = default;

  void ConstructParticle() override;
  void ConstructProcess() override;

  void SetTimeLimit(G4double limit) { fTimeLimit = limit; }  // [ns]
  G4double GetTimeLimit() const { return fTimeLimit; }

 private:
  G4double fTimeLimit = G4NeutronKiller::kDefaultTimeLimit;  // [ns]
};
