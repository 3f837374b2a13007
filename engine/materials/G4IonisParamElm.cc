#include "G4IonisParamElm.hh"

#include <cmath>

#include "G4NistManager.hh"

G4IonisParamElm::G4IonisParamElm(G4double Z) {
  const G4int iz = static_cast<G4int>(std::lround(Z));
  fMeanExcitationEnergy = G4NistManager::Instance()->GetMeanIonisationEnergy(iz);
  if (fMeanExcitationEnergy <= 0.0) {
    // Beyond the table: Bloch's rule I = 10 eV Z.
    fMeanExcitationEnergy = 10.0e-6 * Z;
  }
  fLogMeanExcEnergy = std::log(fMeanExcitationEnergy);
  fZ3 = std::cbrt(Z);
  fZZ3 = std::cbrt(Z * (Z + 1.0));
  fLogZ3 = std::log(Z) / 3.0;
}
