// A material: density, state, temperature, pressure and its elements with their atom densities.
// Built either from one element (name, z, a, density, ...) or from components added after the
// constructor (AddElement / AddMaterial); the derived quantities exist once the last component is
// in. The material table owns every material; names need not be unique.
#pragma once

#include <iosfwd>
#include <memory>
#include <vector>

#include <CLHEP/Units/PhysicalConstants.h>

#include "G4Element.hh"
#include "G4IonisParamMat.hh"
#include "G4MaterialState.hh"
#include "G4Types.hh"

class G4Material;
using G4MaterialTable = std::vector<G4Material*>;

class G4Material {
 public:
  // One element. a is the mass of a mole, density in internal units. The defaults follow the
  // usual ones: undefined state (solid or gas from the density), 273.15 K, 1 atm.
  G4Material(const G4String& name, G4double z, G4double a, G4double density,
             G4State state = kStateUndefined, G4double temp = CLHEP::STP_Temperature,
             G4double pressure = CLHEP::STP_Pressure);
  // A mixture of nComponents components, given next with AddElement or AddMaterial.
  G4Material(const G4String& name, G4double density, G4int nComponents,
             G4State state = kStateUndefined, G4double temp = CLHEP::STP_Temperature,
             G4double pressure = CLHEP::STP_Pressure);
  ~G4Material();
  G4Material(const G4Material&) = delete;
  G4Material& operator=(const G4Material&) = delete;

  // By number of atoms in the molecule (all components so) or by mass fraction.
  void AddElement(G4Element* element, G4int nAtoms);
  void AddElement(G4Element* element, G4double massFraction);
  void AddMaterial(G4Material* material, G4double massFraction);

  const G4String& GetName() const { return fName; }
  const G4String& GetChemicalFormula() const { return fChemicalFormula; }
  void SetChemicalFormula(const G4String& formula) { fChemicalFormula = formula; }
  G4double GetDensity() const { return fDensity; }
  G4State GetState() const { return fState; }
  G4double GetTemperature() const { return fTemperature; }
  G4double GetPressure() const { return fPressure; }

  std::size_t GetNumberOfElements() const { return fElements.size(); }
  const G4ElementVector* GetElementVector() const { return &fElements; }
  const G4Element* GetElement(G4int index) const { return fElements.at(index); }
  const G4double* GetFractionVector() const { return fMassFractions.data(); }
  const G4int* GetAtomsVector() const { return fAtomsVector.data(); }

  // Atoms of each element per volume [1/mm3], their sum, and electrons per volume.
  const G4double* GetVecNbOfAtomsPerVolume() const { return fVecNbOfAtomsPerVolume.data(); }
  G4double GetTotNbOfAtomsPerVolume() const { return fTotNbOfAtomsPerVolume; }
  G4double GetTotNbOfElectPerVolume() const { return fTotNbOfElectPerVolume; }
  G4double GetElectronDensity() const { return fTotNbOfElectPerVolume; }

  G4double GetRadlen() const { return fRadlen; }                 // [mm]
  G4double GetNuclearInterLength() const { return fNuclInterLen; }  // [mm]
  const G4IonisParamMat* GetIonisation() const { return fIonisation.get(); }

  // One-element materials only; a mixture is refused with a fatal exception.
  G4double GetZ() const;
  G4double GetA() const;

  std::size_t GetIndex() const { return fIndex; }
  // True when every component has been added.
  G4bool IsComplete() const { return fComponentsAdded == fComponentsExpected; }

  static G4MaterialTable* GetMaterialTable();
  static std::size_t GetNumberOfMaterials();
  // The first material of that name, or null (with a warning if asked).
  static G4Material* GetMaterial(const G4String& name, G4bool warning = true);

 private:
  void AddMassFraction(const G4Element* element, G4double massFraction);
  void ComputeDerivedQuantities();

  G4String fName;
  G4String fChemicalFormula;
  G4double fDensity;       // [mass/volume]
  G4State fState;
  G4double fTemperature;   // [kelvin]
  G4double fPressure;      // [pressure]
  G4int fComponentsExpected;
  G4int fComponentsAdded = 0;
  G4bool fByAtomCount = false;
  G4bool fByMassFraction = false;

  G4ElementVector fElements;
  std::vector<G4double> fMassFractions;
  std::vector<G4int> fAtomsVector;
  std::vector<G4double> fVecNbOfAtomsPerVolume;
  G4double fTotNbOfAtomsPerVolume = 0.0;
  G4double fTotNbOfElectPerVolume = 0.0;
  G4double fRadlen = 0.0;
  G4double fNuclInterLen = 0.0;
  std::unique_ptr<G4IonisParamMat> fIonisation;
  std::size_t fIndex = 0;
};

std::ostream& operator<<(std::ostream& out, const G4Material& material);
