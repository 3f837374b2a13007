// The engine's reference physics list: standard electromagnetic physics for e-, e+, gamma and
// charged hadrons and ions, nucleon elastic scattering, nucleon inelastic reactions (intranuclear
// cascade followed by evaporation) and neutron capture; neutrons made by reactions are followed
// for 10 us of global time (G4NeutronTrackingCut). Default production cut 0.7 mm. It needs no
// external data sets: every table is built from compiled-in data at Initialize.
#pragma once

#include "G4EmStandardPhysics.hh"
#include "G4HadronPhysicsFTFP_BERT.hh"
#include "G4NeutronTrackingCut.hh"
#include "G4SystemOfUnits.hh"
#include "G4ios.hh"

template <class T>
class TFTFP_BERT : public T {
 public:
  explicit TFTFP_BERT(G4int ver = 1) {
    if (ver > 0) {
      G4cout << "<<< Orvel engine physics list FTFP_BERT: standard EM, nucleon elastic, "
                "cascade + evaporation inelastic, neutron capture, neutron time cut"
             << G4endl << G4endl;
    }
    this->SetVerboseLevel(ver);
    this->SetDefaultCutValue(0.7 * CLHEP::mm);
    this->RegisterPhysics(new G4EmStandardPhysics(ver));
    this->RegisterPhysics(new G4HadronPhysicsFTFP_BERT(ver));
    this->RegisterPhysics(new G4NeutronTrackingCut(ver));
  }
  ~TFTFP_BERT() override = default;

  TFTFP_BERT(const TFTFP_BERT&) = delete;
  TFTFP_BERT& operator=(const TFTFP_BERT&) = delete;
};
