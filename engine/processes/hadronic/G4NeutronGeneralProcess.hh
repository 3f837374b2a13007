// "nGeneral": the neutron's elastic, inelastic and capture channels proposed as one
// (G4HadronGeneralProcess). The neutrons' time cut (nKiller) may be handed to it
// (G4NeutronTrackingCut does), to be asked in its proposal.
#pragma once

#include "G4HadronGeneralProcess.hh"

class G4NeutronKiller;

class G4NeutronGeneralProcess final : public G4HadronGeneralProcess {
 public:
  static constexpr G4int kChannels = 3;  // elastic, inelastic, capture

  G4NeutronGeneralProcess(G4HadronicProcess* elastic, G4HadronicProcess* inelastic,
                          G4HadronicProcess* capture, const G4String& name = "nGeneral");
  G4VProcess* CloneForWorker() const override { return new G4NeutronGeneralProcess(*this); }

  // The time cut asked in this process' proposal (null: none); see G4HadronGeneralProcess.
  void SetTimeCut(G4NeutronKiller* killer) { fKiller = killer; }
  G4NeutronKiller* GetTimeCut() const { return fKiller; }

 private:
  G4NeutronGeneralProcess(const G4NeutronGeneralProcess& other) = default;
};
