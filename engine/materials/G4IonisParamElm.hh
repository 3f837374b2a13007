// Ionisation facts of one element: the mean excitation energy of its NIST elemental material and
// powers of Z that energy-loss models reuse.
#pragma once

#include "G4Types.hh"

class G4IonisParamElm {
 public:
  explicit G4IonisParamElm(G4double Z);

  G4double GetMeanExcitationEnergy() const { return fMeanExcitationEnergy; }  // [MeV]
  G4double GetLogMeanExcEnergy() const { return fLogMeanExcEnergy; }
  G4double GetZ3() const { return fZ3; }      // Z^(1/3)
  G4double GetZZ3() const { return fZZ3; }    // (Z(Z+1))^(1/3)
  G4double GetlogZ3() const { return fLogZ3; } // ln(Z)/3

 private:
  G4double fMeanExcitationEnergy;
  G4double fLogMeanExcEnergy;
  G4double fZ3;
  G4double fZZ3;
  G4double fLogZ3;
};
