// The outcome of a hadronic interaction, in the model's own plain types: emitted particles as
// (Z, A, four-momentum) and what stays behind at the interaction point.
#pragma once

#include <vector>

#include <CLHEP/Vector/LorentzVector.h>

#include "G4Types.hh"

struct G4HadronicProduct {
  G4int Z = 0;  // 0 with A = 0: a gamma
  G4int A = 0;
  CLHEP::HepLorentzVector momentum;  // [MeV] (p, E) with E the total energy
};

struct G4HadronicFinalState {
  std::vector<G4HadronicProduct> products;
  G4int residualZ = 0;  // the nucleus left behind (0, 0 when none)
  G4int residualA = 0;
  CLHEP::HepLorentzVector residual;  // [MeV] its four-momentum, excitation included
  G4double localDeposit = 0.;        // [MeV] residual kinetic energy plus leftover excitation

  void Clear() {
    products.clear();
    residualZ = residualA = 0;
    residual = CLHEP::HepLorentzVector();
    localDeposit = 0.;
  }
};
