// "ionIoni": ionisation by He3, alpha and heavier ions: the ICRU 49 helium fits (with the helium
// effective charge in them) joined to Bethe for helium; heavier ions scale proton stopping at the
// same velocity by the Ziegler-Biersack-Littmark effective charge squared. Delta rays above the
// electron cut.
#pragma once

#include "G4hIonisation.hh"

class G4ionIonisation : public G4hIonisation {
 public:
  G4VProcess* CloneForWorker() const override { return new G4ionIonisation(*this); }
  explicit G4ionIonisation(const G4String& name = "ionIoni");
  G4bool IsApplicable(const G4ParticleDefinition& particle) override;
};
